/*
 * A fake screen that registers itself through BasResolution::setDisplay while it lives. Each mode
 * test or apply is recorded in tested or applied and gets the fixed answer. Restarts are only
 * counted.
 */
#pragma once

#include "Display.h"

// A screen of a chosen size whose mode test gives a chosen answer; records what was asked.
class TestDisplay : public BasResolution::Display {
public:
    // By default every mode is refused by testMode, but applying one succeeds.
    explicit TestDisplay(QSize size, int testAnswer = ModeNotSupported, bool applies = true)
        : size(size), testAnswer(testAnswer), applies(applies)
    {
        BasResolution::setDisplay(this);
    }
    ~TestDisplay() override { BasResolution::setDisplay(nullptr); }

    QSize screenSize() const override { return size; }
    int testMode(int width, int height) override
    {
        tested.append(QSize(width, height));
        return testAnswer;
    }
    bool applyMode(int width, int height) override
    {
        applied.append(QSize(width, height));
        return applies;
    }
    void restartMachine() override { ++restarts; }

    QSize size;
    int testAnswer;
    bool applies;
    QList<QSize> tested;
    QList<QSize> applied;
    int restarts = 0;
};
