// The library as hosts reach it: the Designer plug-in collection, the class factory, forms
// loaded through QUiLoader, and the saved properties in their order.
#include "Button.h"
#include "Cadre.h"
#include "Factory.h"
#include "Img4MsAccessRpt.h"
#include "Laebl.h"
#include "Mover.h"
#include "PropertyBag.h"
#include "TestPrompter.h"
#include "TextBox.h"
#include "UnLoader.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMetaClassInfo>
#include <QPluginLoader>
#include <QTemporaryDir>
#include <QTest>
#include <QUiLoader>
#include <QtDesigner/QDesignerFormEditorInterface>
#include <QtDesigner/QDesignerPropertyEditorInterface>
#include <QtUiPlugin/QDesignerCustomWidgetCollectionInterface>
#include <gtest/gtest.h>

using namespace Veltrix;

namespace {

// The plug-in file comes from the build. The loader belongs to the caller, so on a null result the
// test can still print its errorString. The cast gives null both when loading fails and when the
// root object is not a widget collection.
QDesignerCustomWidgetCollectionInterface *loadCollection(QPluginLoader &loader)
{
    loader.setFileName(QStringLiteral(VELTRIX_PLUGIN_FILE));
    return qobject_cast<QDesignerCustomWidgetCollectionInterface *>(loader.instance());
}

// Linear search by class name; null when no entry has it.
QDesignerCustomWidgetInterface *entry(QDesignerCustomWidgetCollectionInterface *c, const QString &name)
{
    for (QDesignerCustomWidgetInterface *w : c->customWidgets())
        if (w->name() == name)
            return w;
    return nullptr;
}

// WriteProperties must put a text box's names into the bag in exactly this order, as the
// full-property form test checks.
const QStringList TextBoxSaveOrder = {"AcceptType", "ConvertCase", "BackColor",   "ForeColor",    "Enabled",
                                      "Appearance", "BorderStyle", "Alignment",   "Text",         "SelText",
                                      "SelStart",   "SelLength",   "RightToLeft", "PasswordChar", "MaxLength",
                                      "Locked",     "DataField",   "Font",        "MouseIcon",    "MousePointer"};

// The button's save order; the defaults test also walks it to check that an untouched button
// writes none of these but Font.
const QStringList ButtonSaveOrder = {"MouseDownBorderColor",
                                     "MouseDownBackColor",
                                     "MouseDownFontColor",
                                     "GetFocusBorderColor",
                                     "GetFocusBackColor",
                                     "GetFocusFontColor",
                                     "LostFocusBorderColor",
                                     "LostFocusBackColor",
                                     "LostFocusFontColor",
                                     "Font",
                                     "MouseIcon",
                                     "Caption"};

} // namespace

// Loads the plug-in, checks every entry's metadata, then creates controls before and after
// Designer's initialisation.
TEST(VeltrixPlugin, ListsTheSevenControlsAndCreatesThem)
{
    QPluginLoader loader;
    QDesignerCustomWidgetCollectionInterface *collection = loadCollection(loader);
    ASSERT_NE(collection, nullptr) << loader.errorString().toStdString();
    QStringList names;
    for (QDesignerCustomWidgetInterface *w : collection->customWidgets())
        names << w->name();
    // Sorted before comparing, so the collection's own order does not matter here.
    names.sort();
    EXPECT_EQ(names, (QStringList{"Veltrix::Button", "Veltrix::Cadre", "Veltrix::Img4MsAccessRpt", "Veltrix::Laebl",
                                  "Veltrix::Mover", "Veltrix::TextBox", "Veltrix::UnLoader"}));

    // Expected metadata for one entry: class name, header for generated code, default size from
    // domXml, tool tip.
    struct Expect {
        const char *name;
        const char *include;
        QSize size;
        const char *toolTip;
    };
    for (const Expect &e : {Expect{"Veltrix::TextBox", "veltrix/TextBox.h", QSize(67, 20), "Filtering text box"},
                            Expect{"Veltrix::Button", "veltrix/Button.h", QSize(80, 27), "Colour-state button"},
                            Expect{"Veltrix::Cadre", "veltrix/Cadre.h", QSize(277, 165), "Caption frame"},
                            Expect{"Veltrix::Laebl", "veltrix/Laebl.h", QSize(111, 101), "Timed message label"},
                            Expect{"Veltrix::Mover", "veltrix/Mover.h", QSize(20, 20), "Form mover"},
                            Expect{"Veltrix::Img4MsAccessRpt", "veltrix/Img4MsAccessRpt.h", QSize(173, 98), "Picture holder"},
                            Expect{"Veltrix::UnLoader", "veltrix/UnLoader.h", QSize(20, 20), "Close button"}}) {
        QDesignerCustomWidgetInterface *w = entry(collection, QString::fromLatin1(e.name));
        // The ASSERT ends the test at the first missing entry, so entries after it are not
        // checked.
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->group(), QStringLiteral("Veltrix"));
        EXPECT_EQ(w->includeFile(), QString::fromLatin1(e.include));
        EXPECT_EQ(w->toolTip(), QString::fromLatin1(e.toolTip));
        // Only Cadre is a container, the one control Designer lets hold others.
        EXPECT_EQ(w->isContainer(), QLatin1String(e.name) == QLatin1String("Veltrix::Cadre")) << e.name;
        const QIcon icon = w->icon();
        ASSERT_FALSE(icon.isNull()) << e.name;
        EXPECT_EQ(icon.availableSizes(), (QList<QSize>{QSize(16, 15)}));
        const QString xml = w->domXml();
        // domXml must name the class and carry the default size as width and height, the size a
        // new control gets when dropped on a form.
        EXPECT_TRUE(xml.contains(QStringLiteral("class=\"%1\"").arg(QString::fromLatin1(e.name)))) << xml.toStdString();
        EXPECT_TRUE(xml.contains(QStringLiteral("<width>%1</width><height>%2</height>").arg(e.size.width()).arg(e.size.height())))
            << xml.toStdString();
    }

    // Before Designer initialises it (QUiLoader, the form preview) the controls run.
    std::unique_ptr<QWidget> box(entry(collection, "Veltrix::TextBox")->createWidget(nullptr));
    ASSERT_NE(qobject_cast<TextBox *>(box.get()), nullptr);
    // Right after creation through the plug-in, with no initialize call yet, UserMode is already
    // true.
    EXPECT_TRUE(qobject_cast<TextBox *>(box.get())->UserMode());
    std::unique_ptr<QWidget> button(entry(collection, "Veltrix::Button")->createWidget(nullptr));
    EXPECT_NE(qobject_cast<Button *>(button.get()), nullptr);

    // Initialised with a form editor, they are design-time instances: the field shows the
    // instance's name as a placeholder and leaves Text alone.
    QDesignerFormEditorInterface core;
    // Initialising every entry with a bare form editor switches later instances created without a
    // parent to design time.
    for (QDesignerCustomWidgetInterface *w : collection->customWidgets())
        w->initialize(&core);
    std::unique_ptr<QWidget> designed(entry(collection, "Veltrix::TextBox")->createWidget(nullptr));
    auto *designedBox = qobject_cast<TextBox *>(designed.get());
    ASSERT_NE(designedBox, nullptr);
    EXPECT_FALSE(designedBox->UserMode());
    // The object name becomes the field's placeholder, while setText still fills the field.
    designedBox->setObjectName(QStringLiteral("txtDate"));
    designedBox->setText(QStringLiteral("kept"));
    designedBox->setSelText(QStringLiteral("x")); // stored only: the saved Text does not grow
    designedBox->setSelStart(1);
    designedBox->show();
    auto *field = designedBox->findChild<QLineEdit *>(QStringLiteral("txt"));
    EXPECT_EQ(field->placeholderText(), QStringLiteral("txtDate"));
    EXPECT_EQ(designedBox->Text(), QStringLiteral("kept"));
    EXPECT_EQ(field->text(), QStringLiteral("kept"));
    EXPECT_EQ(designedBox->SelText(), QStringLiteral("x"));

    // The form preview's instances (in a form of their own) run.
    QWidget preview;
    // An instance made with a parent widget is in user mode even after initialisation, unlike the
    // parentless one above.
    std::unique_ptr<QWidget> previewed(entry(collection, "Veltrix::TextBox")->createWidget(&preview));
    EXPECT_TRUE(qobject_cast<TextBox *>(previewed.get())->UserMode());
}

namespace {

// Designer's property editor as far as a refused change reaches it.
class FakePropertyEditor : public QDesignerPropertyEditorInterface {
public:
    // Only setPropertyValue does anything: each call is recorded in shown, so the test can read
    // what the plug-in last sent. The other overrides return empty values or ignore their input.
    FakePropertyEditor() : QDesignerPropertyEditorInterface(nullptr) {}
    bool isReadOnly() const override { return false; }
    QObject *object() const override { return nullptr; }
    QString currentPropertyName() const override { return {}; }
    void setObject(QObject *) override {}
    void setPropertyValue(const QString &name, const QVariant &value, bool changed) override
    {
        shown.append({name, value, changed});
    }
    void setReadOnly(bool) override {}
    // One recorded call: property name, value to show, and whether the editor should mark it
    // changed.
    struct Shown {
        QString name;
        QVariant value;
        bool changed;
    };
    QList<Shown> shown;
};

} // namespace

// A design-time mover refuses Enabled = true: one message, and the editor is told to show false
// again, not marked as changed.
TEST(VeltrixPlugin, ARefusedChangeShowsTheKeptValueAgain)
{
    QPluginLoader loader;
    QDesignerCustomWidgetCollectionInterface *collection = loadCollection(loader);
    ASSERT_NE(collection, nullptr) << loader.errorString().toStdString();
    QDesignerFormEditorInterface core;
    for (QDesignerCustomWidgetInterface *w : collection->customWidgets())
        w->initialize(&core);
    TestPrompter prompter;
    FakePropertyEditor editor;
    // Created after initialize and without a parent, the mover is a design-time instance, where
    // setting Enabled is refused.
    std::unique_ptr<QWidget> mover(entry(collection, "Veltrix::Mover")->createWidget(nullptr));
    ASSERT_FALSE(qobject_cast<Mover *>(mover.get())->UserMode());
    mover->setProperty("Enabled", true); // as the property editor sets it
    // The refusal shows exactly one message through the prompter.
    EXPECT_EQ(prompter.shown.size(), 1);
    // qWait runs the event loop for 20 ms, so any update the plug-in posts reaches the editor
    // before the checks.
    QTest::qWait(20);
    ASSERT_FALSE(editor.shown.isEmpty());
    EXPECT_EQ(editor.shown.last().name, QStringLiteral("Enabled"));
    EXPECT_EQ(editor.shown.last().value, QVariant(false)) << "the editor is left showing the kept value";
    EXPECT_FALSE(editor.shown.last().changed);
}

TEST(VeltrixPlugin, FactoryMakesTheControlsAndRefusesTheRest)
{
    // ProgIDs match without regard to case, as veltrix.button shows, but need the Veltrix. prefix
    // and a known class. A bare name, the prefix alone or an empty string give null.
    std::unique_ptr<QWidget> box(Veltrix::create(QStringLiteral("Veltrix.TextBox")));
    EXPECT_NE(qobject_cast<TextBox *>(box.get()), nullptr);
    std::unique_ptr<QWidget> button(Veltrix::create(QStringLiteral("veltrix.button")));
    EXPECT_NE(qobject_cast<Button *>(button.get()), nullptr);
    for (const char *refused : {"Veltrix.DateSupervisor", "Cadre", "TextBox", "Veltrix.", ""})
        EXPECT_EQ(Veltrix::create(QString::fromLatin1(refused)), nullptr) << refused;
    // progIds lists the seven classes in exactly this order.
    EXPECT_EQ(Veltrix::progIds(), (QStringList{"Veltrix.Cadre", "Veltrix.Button", "Veltrix.Mover", "Veltrix.TextBox",
                                               "Veltrix.Laebl", "Veltrix.Img4MsAccessRpt", "Veltrix.UnLoader"}));
    for (const QString &progId : Veltrix::progIds()) {
        std::unique_ptr<QWidget> w(Veltrix::create(progId));
        ASSERT_NE(w, nullptr) << progId.toStdString();
        const QMetaObject *mo = w->metaObject();
        EXPECT_STREQ(mo->classInfo(mo->indexOfClassInfo("ProgID")).value(), progId.toLatin1().constData());
        // The class name is Veltrix:: plus the ProgID after its 8-character prefix:
        // Veltrix.TextBox gives TextBox, and so Veltrix::TextBox.
        EXPECT_EQ(QLatin1String(mo->className()), QLatin1String("Veltrix::") + progId.mid(8));
    }
    EXPECT_STREQ(TextBox::staticMetaObject.classInfo(TextBox::staticMetaObject.indexOfClassInfo("ProgID")).value(),
                 "Veltrix.TextBox");
    EXPECT_STREQ(Button::staticMetaObject.classInfo(Button::staticMetaObject.indexOfClassInfo("ClassID")).value(),
                 "{18F1BF44-5D70-4BE9-B826-3F129EED93FD}");
}

// Loads a form that sets every saved property of a text box and a button, checks each value, then
// checks the order WriteProperties writes them in.
TEST(VeltrixForms, UiFileWithEveryPropertyLoadsAndSavesInOrder)
{
    // The form names an icon file next to it.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QPixmap icon(8, 8);
    icon.fill(Qt::green);
    ASSERT_TRUE(icon.save(dir.filePath(QStringLiteral("pointer.png"))));
    // The form is copied next to the icon so that its reference to pointer.png, resolved against
    // the working directory set below, finds the file.
    ASSERT_TRUE(QFile::copy(QStringLiteral(VELTRIX_TEST_FIXTURES "/AllProperties.ui"), dir.filePath(QStringLiteral("form.ui"))));

    QUiLoader loader;
    // Clearing the plug-in paths first makes QUiLoader use only the build's plug-in folder.
    loader.clearPluginPaths();
    loader.addPluginPath(QStringLiteral(VELTRIX_PLUGIN_DIR));
    loader.setWorkingDirectory(QDir(dir.path()));
    QFile file(dir.filePath(QStringLiteral("form.ui")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    std::unique_ptr<QWidget> form(loader.load(&file));
    ASSERT_NE(form, nullptr) << loader.errorString().toStdString();

    auto *box = form->findChild<TextBox *>(QStringLiteral("txtAmount"));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->AcceptType(), CharacterType::Numbers_Numeric);
    EXPECT_EQ(box->ConvertCase(), CaseType::LowerCase);
    EXPECT_EQ(box->BackColor(), 0x80000018u);
    EXPECT_EQ(box->ForeColor(), 0x0000FFu);
    EXPECT_FALSE(box->Enabled());
    EXPECT_EQ(box->BorderStyle(), BorderStyleConstants::None);
    EXPECT_EQ(box->Text(), QStringLiteral("12.5x")); // the field's text after SelText was put in
    EXPECT_EQ(box->SelText(), QStringLiteral("x"));
    EXPECT_EQ(box->SelStart(), 1.0);
    EXPECT_EQ(box->SelLength(), 2.0);
    EXPECT_TRUE(box->RightToLeft());
    EXPECT_EQ(box->PasswordChar(), QStringLiteral("*"));
    EXPECT_EQ(box->MaxLength(), 20.0);
    EXPECT_TRUE(box->Locked());
    EXPECT_EQ(box->Appearance(), AppearanceConstants::None);
    EXPECT_EQ(box->Alignment(), AlignmentConstants::vbCenter);
    EXPECT_EQ(box->DataField(), QStringLiteral("Amount"));
    EXPECT_EQ(box->Font().family(), QStringLiteral("DejaVu Sans Mono"));
    EXPECT_EQ(box->Font().pointSize(), 14);
    EXPECT_FALSE(box->MouseIcon().isNull());
    EXPECT_EQ(box->MousePointer(), MousePointerConstants::vbCustom);

    PropertyBag boxBag;
    // All twenty names appear, each once, in save order, since the bag drops only values equal to
    // their defaults.
    box->WriteProperties(boxBag);
    EXPECT_EQ(boxBag.names(), TextBoxSaveOrder);

    auto *button = form->findChild<Button *>(QStringLiteral("cmdSave"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->MouseDownBorderColor(), 1u);
    EXPECT_EQ(button->MouseDownBackColor(), 2u);
    EXPECT_EQ(button->MouseDownFontColor(), 3u);
    EXPECT_EQ(button->GetFocusBorderColor(), 4u);
    EXPECT_EQ(button->GetFocusBackColor(), 5u);
    EXPECT_EQ(button->GetFocusFontColor(), 6u);
    EXPECT_EQ(button->LostFocusBorderColor(), 7u);
    EXPECT_EQ(button->LostFocusBackColor(), 8u);
    EXPECT_EQ(button->LostFocusFontColor(), 0x8000000Fu);
    EXPECT_EQ(button->Font().family(), QStringLiteral("DejaVu Sans"));
    EXPECT_FALSE(button->MouseIcon().isNull());
    EXPECT_EQ(button->Caption(), QStringLiteral("Save"));
    PropertyBag buttonBag;
    button->WriteProperties(buttonBag);
    EXPECT_EQ(buttonBag.names(), ButtonSaveOrder);
}

TEST(VeltrixForms, DefaultsAreNotWrittenAndComeBackOnLoading)
{
    QWidget host;
    // The host's font differs from the button's Times New Roman 12, so Font is the one property an
    // untouched button writes.
    host.setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
    auto *button = new Button(&host);
    PropertyBag bag;
    button->WriteProperties(bag);
    for (const QString &name : ButtonSaveOrder) {
        if (name == QLatin1String("Font"))
            continue;
        EXPECT_FALSE(bag.contains(name)) << name.toStdString();
    }
    EXPECT_TRUE(bag.contains(QStringLiteral("Font"))) << "Times New Roman 12 is not the host's font";

    auto *box = new TextBox(&host);
    PropertyBag boxBag;
    box->WriteProperties(boxBag);
    // An untouched text box writes nothing at all under this host.
    EXPECT_EQ(boxBag.size(), 0) << boxBag.names().join(',').toStdString();

    // A changed button and box come back the same from their saved properties.
    button->setGetFocusBackColor(0x8000000F);
    button->setMouseDownFontColor(0);
    button->setCaption(QStringLiteral("OK"));
    box->setAcceptType(CharacterType::DateOnly);
    box->setMaxLength(10);
    box->setDataField(QStringLiteral("Born"));
    box->setFont(QFont(QStringLiteral("DejaVu Serif"), 11));
    PropertyBag savedButton, savedBox;
    button->WriteProperties(savedButton);
    box->WriteProperties(savedBox);

    Button loadedButton(&host);
    // ReadProperties on fresh controls brings back what the bags hold. Names missing from a bag
    // come back as defaults, as MouseDownBackColor 255 shows.
    loadedButton.ReadProperties(savedButton);
    TextBox loadedBox(&host);
    loadedBox.ReadProperties(savedBox);
    EXPECT_EQ(loadedButton.GetFocusBackColor(), 0x8000000Fu);
    EXPECT_EQ(loadedButton.MouseDownFontColor(), 0u);
    EXPECT_EQ(loadedButton.MouseDownBackColor(), 255u);
    EXPECT_EQ(loadedButton.Caption(), QStringLiteral("OK"));
    EXPECT_EQ(loadedBox.AcceptType(), CharacterType::DateOnly);
    EXPECT_EQ(loadedBox.MaxLength(), 10.0);
    EXPECT_EQ(loadedBox.Font().family(), QStringLiteral("DejaVu Serif"));
    PropertyBag again;
    loadedBox.WriteProperties(again);
    // Writing the loaded box again gives the same names, so a save and load round trip is stable.
    EXPECT_EQ(again.names(), savedBox.names());
}

TEST(VeltrixForms, PropertyBagLeavesDefaultsOutAndReturnsThem)
{
    PropertyBag bag;
    // WriteProperty leaves a name out when its value equals its default: 5 against 5, an empty
    // string and a null pixmap are dropped, while 6 against 5 is kept.
    bag.WriteProperty(QStringLiteral("A"), 5u, 5u);
    bag.WriteProperty(QStringLiteral("B"), QString(), QString());
    bag.WriteProperty(QStringLiteral("C"), QPixmap(), QPixmap());
    bag.WriteProperty(QStringLiteral("D"), 6u, 5u);
    EXPECT_EQ(bag.names(), QStringList{QStringLiteral("D")});
    // ReadProperty hands back the given default for an absent name, here 5 for A.
    EXPECT_EQ(bag.ReadProperty(QStringLiteral("A"), 5u).toUInt(), 5u);
    EXPECT_EQ(bag.ReadProperty(QStringLiteral("D"), 5u).toUInt(), 6u);
    // Writing the default over a stored value removes the entry, so the bag goes from one name to
    // none.
    bag.WriteProperty(QStringLiteral("D"), 5u, 5u); // back to its default: gone again
    EXPECT_EQ(bag.size(), 0);
}

// All seven controls load from one form through the plug-in folder.
TEST(VeltrixForms, OneFormHoldsAllSevenControls)
{
    QUiLoader loader;
    loader.clearPluginPaths();
    loader.addPluginPath(QStringLiteral(VELTRIX_PLUGIN_DIR));
    QFile file(QStringLiteral(VELTRIX_TEST_FIXTURES "/AllControls.ui"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    std::unique_ptr<QWidget> form(loader.load(&file));
    ASSERT_NE(form, nullptr) << loader.errorString().toStdString();
    auto *frame = form->findChild<Cadre *>(QStringLiteral("cadre"));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->Caption(), QStringLiteral("Dados pessoais"));
    EXPECT_EQ(frame->CaptionColor(), 0x00800000u);
    // What Designer put on the frame stays on it.
    auto *inside = form->findChild<TextBox *>(QStringLiteral("txtName"));
    ASSERT_NE(inside, nullptr);
    // txtName's parent is the frame itself, not some widget inside it.
    EXPECT_EQ(inside->parentWidget(), frame);
    EXPECT_NE(form->findChild<Button *>(QStringLiteral("cmdOk")), nullptr);
    EXPECT_NE(form->findChild<Mover *>(QStringLiteral("mover")), nullptr);
    auto *label = form->findChild<Laebl *>(QStringLiteral("laebl"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->BackColor(), 0x00FFFFFFu);
    EXPECT_NE(form->findChild<Img4MsAccessRpt *>(QStringLiteral("logo")), nullptr);
    EXPECT_NE(form->findChild<UnLoader *>(QStringLiteral("closer")), nullptr);
}
