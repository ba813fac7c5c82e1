#pragma once

#include <QtUiPlugin/QDesignerCustomWidgetCollectionInterface>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

#include <QIcon>
#include <QObject>
#include <QSize>

namespace Veltrix {

// What the plug-in tells Designer about one control.
struct ControlEntry {
    const char *progId;      // the factory's name for it
    const char *className;   // the C++ class uic writes
    const char *includeFile; // the header uic includes
    const char *toolTip;
    QSize newSize; // a new instance's size, in twips
    QIcon (*icon)();
    bool container = false; // controls dropped on it become its children
};

// One control in Designer's widget box: made by the library's factory; a design-time instance
// once Designer has initialised the plug-in with its form editor.
class DesignerControl : public QObject, public QDesignerCustomWidgetInterface {
    Q_OBJECT
    Q_INTERFACES(QDesignerCustomWidgetInterface)

public:
    DesignerControl(const ControlEntry &entry, QObject *parent);

    QString name() const override;
    QString group() const override;
    QString toolTip() const override;
    QString whatsThis() const override;
    QString includeFile() const override;
    QIcon icon() const override;
    bool isContainer() const override { return m_entry.container; }
    QWidget *createWidget(QWidget *parent) override;
    bool isInitialized() const override { return m_initialized; }
    void initialize(QDesignerFormEditorInterface *core) override;
    QString domXml() const override;

private:
    const ControlEntry &m_entry;
    bool m_initialized = false;
    bool m_designMode = false;
};

// The collection Designer and QUiLoader load: one entry per control of the library.
class VeltrixDesignerCollection : public QObject, public QDesignerCustomWidgetCollectionInterface {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QDesignerCustomWidgetCollectionInterface")
    Q_INTERFACES(QDesignerCustomWidgetCollectionInterface)

public:
    explicit VeltrixDesignerCollection(QObject *parent = nullptr);
    QList<QDesignerCustomWidgetInterface *> customWidgets() const override { return m_widgets; }

private:
    QList<QDesignerCustomWidgetInterface *> m_widgets;
};

} // namespace Veltrix
