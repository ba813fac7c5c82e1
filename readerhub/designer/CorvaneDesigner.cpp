/*
 * Describes the Corvane control to Qt Designer, uic and QUiLoader. It returns fixed strings for
 * the class name, widget-box group, tips and header path, takes its icon from CorvaneWidget, and
 * has a factory that builds a plain CorvaneWidget under the given parent.
 */
#include "CorvaneDesigner.h"

#include "CorvaneWidget.h"

#include <QIcon>

namespace ReaderHub {

QString CorvaneDesignerPlugin::name() const
{
    // Must match the class attribute written in domXml(), namespace included, so that Designer
    // ties the starting XML to this plugin.
    return QStringLiteral("ReaderHub::CorvaneWidget");
}

QString CorvaneDesignerPlugin::group() const
{
    return QStringLiteral("Corvane");
}

QString CorvaneDesignerPlugin::toolTip() const
{
    return QStringLiteral("Corvane reader hub");
}

QString CorvaneDesignerPlugin::whatsThis() const
{
    return QStringLiteral("One interface over the fingerprint-terminal controls, chosen by UseingVer.");
}

QString CorvaneDesignerPlugin::includeFile() const
{
    return QStringLiteral("corvane/CorvaneWidget.h");
}

QIcon CorvaneDesignerPlugin::icon() const
{
    return QIcon(CorvaneWidget::icon());
}

void CorvaneDesignerPlugin::initialize(QDesignerFormEditorInterface *)
{
    // Only records that Designer has called it, which isInitialized() then reports; the form
    // editor interface is not kept.
    m_initialized = true;
}

QWidget *CorvaneDesignerPlugin::createWidget(QWidget *parent)
{
    return new CorvaneWidget(parent);
}

QString CorvaneDesignerPlugin::domXml() const
{
    // The XML a newly dropped control starts from: a 32 by 32 widget named "corvane" at the
    // top-left corner of its parent.
    return QStringLiteral("<ui language=\"c++\" displayname=\"Corvane\">\n"
                          " <widget class=\"ReaderHub::CorvaneWidget\" name=\"corvane\">\n"
                          "  <property name=\"geometry\">\n"
                          "   <rect><x>0</x><y>0</y><width>32</width><height>32</height></rect>\n"
                          "  </property>\n"
                          " </widget>\n"
                          "</ui>\n");
}

} // namespace ReaderHub
