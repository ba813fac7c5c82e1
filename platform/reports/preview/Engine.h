#pragma once

#include <QString>
#include <functional>

namespace Reports {

class Report;

// What the programs do with a finished report: show it in the preview or open the designer
// on it. The Qt engine shows real windows; tests put in an engine that records what would be
// printed instead, so that no test waits on a modal window.
class Engine {
public:
    virtual ~Engine() = default;
    virtual void preview(Report &report) = 0;
    virtual void design(Report &report) = 0;
};

// The engine in force: the Qt one unless another was set.
Engine &engine();
void setEngine(Engine *e); // nullptr restores the Qt engine

// The template editor, installed by the window that offers it; without one the designer
// only says so on standard error.
using DesignerHook = std::function<void(Report &)>;
void setDesignerHook(DesignerHook hook);

// Asks where the preview saves a PDF (suggested name given); an empty answer cancels. The
// programs route it through their own dialogs; the default uses the Qt file dialog.
using SaveFileAsker = std::function<QString(const QString &suggested)>;
void setSaveFileAsker(SaveFileAsker asker);

// The Qt engine: a print preview (page through, zoom, print) with a "Save as PDF" button.
class QtEngine : public Engine {
public:
    void preview(Report &report) override;
    void design(Report &report) override;
};

} // namespace Reports
