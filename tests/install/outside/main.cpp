// outside VELTRIX_PLUGIN CORVANE_PLUGIN: both libraries in one program, through their installed
// headers; both Designer plug-ins loaded from the installed files. Exit status 0 when all holds.
#include <corvane/Corvane.h>
#include <corvane/CorvaneVersion.h>
#include <corvane/CorvaneWidget.h>
#include <corvane/PropertyBag.h>
#include <veltrix/Factory.h>
#include <veltrix/Laebl.h>
#include <veltrix/PropertyBag.h>
#include <veltrix/TextBox.h>
#include <veltrix/VeltrixVersion.h>

#include <QApplication>
#include <QPluginLoader>
#include <QtUiPlugin/QDesignerCustomWidgetCollectionInterface>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

#include <cstdio>

static_assert(VELTRIX_VERSION_MAJOR == 2 && CORVANE_VERSION_MAJOR == 3);

namespace {

int failures = 0;

void check(bool ok, const char *what)
{
    if (!ok) {
        std::fprintf(stderr, "outside: %s\n", what);
        ++failures;
    }
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: outside VELTRIX_PLUGIN CORVANE_PLUGIN\n");
        return 2;
    }

    // Veltrix: a text box typed into, the label's rules, the factory; both PropertyBag classes.
    QWidget form;
    auto *box = new Veltrix::TextBox(&form);
    box->setConvertCase(Veltrix::CaseType::UperCase);
    form.show();
    box->setText(QStringLiteral("abc"));
    check(box->Text() == QStringLiteral("ABC"), "TextBox converts its text");
    check(Veltrix::laeblShow({}, QStringLiteral("hello"), 0).visible, "laeblShow");
    check(Veltrix::progIds().size() == 7, "Veltrix::progIds");
    Veltrix::PropertyBag veltrixBag;
    box->WriteProperties(veltrixBag);
    check(veltrixBag.contains(QStringLiteral("ConvertCase")), "Veltrix::PropertyBag");

    // Corvane: the widget and its control.
    ReaderHub::CorvaneWidget corvane{Terminals::ControlRegistry(), ReaderHub::CorvaneHooks{}};
    check(corvane.size() == QSize(32, 32), "CorvaneWidget size");
    ReaderHub::PropertyBag corvaneBag;
    corvane.control().WriteProperties(corvaneBag);
    // No driver serves kind 5 here: the call fails with error 91, caught across the library.
    qint32 number = 0;
    try {
        corvane.control().setUseingVer(5);
        qint32 machine = 1;
        bool flag = false;
        corvane.control().EnableDevice(machine, flag);
    } catch (const Terminals::DispatchError &e) {
        number = e.number();
    }
    check(number == 91, "DispatchError 91 from an empty slot");

    // The default registry: the driver plug-ins beside the installed library (the test put one
    // there that serves kind 5; the HR programs' settings file, which names an empty folder, is
    // not read).
    ReaderHub::Corvane installed;
    check(installed.m_FPKeeper5 && installed.m_FPKeeper5->progId() == QStringLiteral("zkemkeeperCtl.CZKEM"),
          "the driver folder beside the library serves kind 5");
    check(Terminals::ControlRegistry::installed().serves(QStringLiteral("zkemkeeperCtl.CZKEM")),
          "ControlRegistry::installed() finds the driver folder beside the library");

    // Both Designer plug-ins load from the prefix.
    for (int i = 1; i <= 2; ++i) {
        QPluginLoader loader(QString::fromLocal8Bit(argv[i]));
        QObject *plugin = loader.instance();
        check(plugin != nullptr, "Designer plug-in loads");
        if (!plugin) {
            std::fprintf(stderr, "%s\n", qPrintable(loader.errorString()));
            continue;
        }
        int widgets = 0;
        if (auto *collection = qobject_cast<QDesignerCustomWidgetCollectionInterface *>(plugin))
            widgets = int(collection->customWidgets().size());
        else if (qobject_cast<QDesignerCustomWidgetInterface *>(plugin))
            widgets = 1;
        check(widgets == (i == 1 ? 7 : 1), "the plug-in serves its controls");
    }
    std::printf("outside: Veltrix %s, Corvane %s, %d failure(s)\n", VELTRIX_VERSION_STRING, CORVANE_VERSION_STRING, failures);
    return failures == 0 ? 0 : 1;
}
