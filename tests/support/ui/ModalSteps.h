// Steps run while a modal window is open: a test starts what shows the window, and the steps run
// from the event loop that the window's exec() spins.
#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

#include <gtest/gtest.h>

// Runs steps while the modal window that open() shows is up, then closes whatever is still open.
inline void whileModal(const std::function<void(QWidget *)> &steps, const std::function<void()> &open)
{
    bool ran = false;
    QTimer::singleShot(0, [&] {
        ran = true;
        steps(QApplication::activeModalWidget());
        while (QWidget *w = QApplication::activeModalWidget())
            w->close();
    });
    open();
    EXPECT_TRUE(ran);
}

// Checks the next modal window once it is up and closes it; *opened says whether one came.
inline void onNextModal(std::function<void(QWidget *)> check, bool *opened)
{
    *opened = false;
    QTimer::singleShot(0, [check = std::move(check), opened] {
        QWidget *w = QApplication::activeModalWidget();
        if (!w)
            return;
        *opened = true;
        check(w);
        if (QWidget *still = QApplication::activeModalWidget())
            still->close();
    });
}
