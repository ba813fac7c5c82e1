// A host program compiled against the public headers that the ABI baselines were made from
// (uicontrols/abi/include, readerhub/abi/include), run against the libraries as built. It lays
// out the libraries' objects itself, as hosts do: controls as members of its form and with new,
// property bags and a trace on its stack. Run under valgrind: a class that grew or moved a member
// under the same soname writes past what the host allocated. Exit status 0 when all holds.
#include <corvane/CallTrace.h>
#include <corvane/CorvaneWidget.h>
#include <corvane/PropertyBag.h>
#include <corvane/SimControls.h>
#include <veltrix/Button.h>
#include <veltrix/Cadre.h>
#include <veltrix/Laebl.h>
#include <veltrix/PropertyBag.h>
#include <veltrix/TextBox.h>

#include <QApplication>

#include <cstdio>

namespace {

int failures = 0;

void check(bool ok, const char *what)
{
    if (!ok) {
        std::fprintf(stderr, "abi host: %s\n", what);
        ++failures;
    }
}

// A form with controls as members, laid out by this program.
class Form : public QWidget {
public:
    Form() : amount(this), ok(this), frame(this), message(this) {}

    Veltrix::TextBox amount;
    Veltrix::Button ok;
    Veltrix::Cadre frame;
    Veltrix::Laebl message;
};

// No serial port exists for the host: the control probes none of the machine's.
class NoPorts : public ReaderHub::PortCatalogue {
public:
    bool probe(int) override { return false; }
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    {
        Form form;
        // As the library's README shows it.
        auto *name = new Veltrix::TextBox(&form);
        name->setConvertCase(Veltrix::CaseType::UperCase);
        form.amount.setAcceptType(Veltrix::CharacterType::Numbers_Integer);
        form.amount.setMaxLength(3);
        form.show();
        QApplication::processEvents();
        name->setText(QStringLiteral("abc"));
        form.amount.setText(QStringLiteral("123"));
        form.ok.setCaption(QStringLiteral("OK"));
        form.frame.setCaption(QStringLiteral("Frame"));
        form.message.Show(QStringLiteral("Saved"));
        check(name->Text() == QStringLiteral("ABC"), "a text box made with new");
        check(form.amount.Text() == QStringLiteral("123") && form.amount.MaxLength() == 3, "a text box member");
        check(form.ok.Caption() == QStringLiteral("OK"), "a button member");
        check(form.frame.Caption() == QStringLiteral("Frame"), "a frame member");

        Veltrix::PropertyBag bag;
        form.amount.WriteProperties(bag);
        Veltrix::PropertyBag copy = bag;
        check(copy.ReadProperty(QStringLiteral("MaxLength")).toDouble() == 3, "a property bag on the stack");
        Veltrix::TextBox loaded;
        loaded.ReadProperties(copy);
        check(loaded.MaxLength() == 3, "a text box on the stack");
    }
    {
        // The reader hub on the simulators, a widget and a trace of the host's own.
        auto trace = std::make_shared<CorvaneSim::CallTrace>();
        CorvaneSim::CallTrace local;
        local.setLimit(5);
        ReaderHub::CorvaneHooks hooks;
        hooks.ports = std::make_shared<NoPorts>();
        ReaderHub::CorvaneWidget widget(CorvaneSim::simulatorRegistry(std::make_shared<CorvaneSim::Terminal>(), trace), hooks);
        widget.control().setUseingVer(5);
        qint32 machine = 1;
        bool enable = true;
        check(widget.control().EnableDevice(machine, enable), "the control made in a host's widget");
        check(trace->size() > 0 && local.isEmpty(), "a trace");
        ReaderHub::PropertyBag bag;
        widget.control().WriteProperties(bag);
        ReaderHub::PropertyBag copy = bag;
        check(copy.ReadProperty(QStringLiteral("UseingVer")).toInt() == 5, "a reader hub property bag");
    }
    std::printf("abi host: %d failure(s)\n", failures);
    return failures == 0 ? 0 : 1;
}
