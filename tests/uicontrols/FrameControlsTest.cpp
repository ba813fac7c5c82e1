// The caption frame, the timed message label, the form mover, the close button and the
// picture holder on an offscreen screen.
#include "Button.h"
#include "Cadre.h"
#include "Img4MsAccessRpt.h"
#include "Laebl.h"
#include "Mover.h"
#include "PropertyBag.h"
#include "TestPrompter.h"
#include "TextBox.h"
#include "Twips.h"
#include "UnLoader.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMetaProperty>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace Veltrix;

namespace {

QWidget *part(QWidget *control, const char *name)
{
    return control->findChild<QWidget *>(QLatin1String(name));
}

uint partColour(QWidget *control, const char *name)
{
    return part(control, name)->property("BackColor").toUInt();
}

bool storedOrDesignable(const QMetaObject &mo, const char *name)
{
    const QMetaProperty p = mo.property(mo.indexOfProperty(name));
    return p.isStored() || p.isDesignable();
}

} // namespace

TEST(VeltrixCadre, NewInstanceLayoutAndColours)
{
    QWidget host;
    auto *frame = new Cadre(&host);
    EXPECT_EQ(pixelsToTwips(frame->size()), QSize(4155, 2475));
    EXPECT_EQ(frame->BackColor(), 0x00C0C000u);
    EXPECT_EQ(partColour(frame, "Pic2"), 0x00C0C000u);
    EXPECT_EQ(frame->BorderColor(), 0x00C00000u);
    EXPECT_EQ(frame->CaptionColor(), 0x008000u);
    EXPECT_EQ(part(frame, "cmdCaption")->height(), twipsToPixels(540));
    for (const char *name : {"cmd", "pic1", "cmdCaption", "Pic2"}) {
        EXPECT_FALSE(part(frame, name)->isEnabled()) << name;
        EXPECT_EQ(part(frame, name)->focusPolicy(), Qt::NoFocus) << name;
    }

    host.show(); // parts are laid out as the frame is shown and resized
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    frame->resize(twipsToPixels(QSize(1000, 1000)));
    EXPECT_EQ(frame->size(), twipsToPixels(QSize(3000, 2000)));
    EXPECT_EQ(part(frame, "cmd")->geometry(), twipsToPixels(QRect(10, 10, 2960, 1960)));
    EXPECT_EQ(part(frame, "pic1")->geometry(), twipsToPixels(QRect(210, 210, 2550, 600)));
    EXPECT_EQ(part(frame, "Pic2")->geometry(), twipsToPixels(QRect(210, 1000, 2550, 750)));
    EXPECT_EQ(part(frame, "cmdCaption")->width(), twipsToPixels(2475));
    EXPECT_EQ(part(frame, "cmdCaption")->height(), twipsToPixels(540)); // keeps its height
    EXPECT_EQ(frame->minimumSize(), twipsToPixels(QSize(3000, 2000)));

    // The frame carries what is placed on it, above its parts.
    auto *field = new QLabel(QStringLiteral("Nome"), frame);
    field->move(20, 80);
    field->show();
    EXPECT_EQ(frame->childAt(25, 85), field);
}

TEST(VeltrixCadre, PropertiesReadAndWriteTheirParts)
{
    QWidget host;
    host.setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
    auto *frame = new Cadre(&host);
    QSignalSpy changed(frame, &UserControl::propertyChanged);
    frame->setBackColor(0x0000FF);
    EXPECT_EQ(partColour(frame, "pic1"), 0x0000FFu);
    EXPECT_EQ(partColour(frame, "Pic2"), 0x0000FFu);
    // Only the lower body strip changes here, so the two strips now differ. Saving below shows
    // which strip's colour wins.
    part(frame, "Pic2")->setProperty("BackColor", 0x00FF00u);
    EXPECT_EQ(frame->BackColor(), 0x0000FFu) << "read from the caption strip";
    frame->setCaption(QStringLiteral("Dados pessoais"));
    EXPECT_EQ(part(frame, "cmdCaption")->property("Caption").toString(), QStringLiteral("Dados pessoais"));
    frame->setFont(QFont(QStringLiteral("DejaVu Serif"), 11));
    EXPECT_EQ(part(frame, "cmdCaption")->font().family(), QStringLiteral("DejaVu Serif"));
    // Disabling through setEnabled emits no propertyChanged, so the spy ends with exactly three
    // names.
    frame->setEnabled(false);
    EXPECT_FALSE(frame->isEnabled());
    // Each spy entry holds one emission's arguments; the first argument is the property name.
    QStringList names;
    for (const QList<QVariant> &args : changed)
        names << args.at(0).toString();
    EXPECT_EQ(names, (QStringList{"BackColor", "Caption", "Font"})) << "Enabled is not marked";

    // Saving: the body's colour replaces the strip's; 8000 is the caption colour's default;
    // Enabled is not saved.
    struct Case {
        // Caption colour set before each save.
        uint caption;
        // Whether the bag should hold CaptionColor after that save.
        bool written;
    };
    // Decimal 8000 is left out of the bag. The new-instance value 0x008000 (32768, as read on a
    // fresh frame) is written, and so is 0x8000000F.
    for (const Case &c : {Case{8000u, false}, Case{0x8000000Fu, true}, Case{0x008000u, true}}) {
        frame->setCaptionColor(c.caption);
        PropertyBag bag;
        frame->WriteProperties(bag);
        EXPECT_EQ(bag.contains(QStringLiteral("CaptionColor")), c.written) << c.caption;
        // The saved BackColor is 0x00FF00, which is Pic2's colour, not the 0x0000FF given through
        // setBackColor.
        EXPECT_EQ(bag.ReadProperty(QStringLiteral("BackColor")).toUInt(), 0x00FF00u);
        EXPECT_FALSE(bag.contains(QStringLiteral("Enabled")));
        // The bag's names come in a fixed order. BorderColor is written even though it still holds
        // its new-instance value.
        EXPECT_EQ(bag.names(), c.written ? QStringList({"BackColor", "BorderColor", "CaptionColor", "Caption", "Font"})
                                         : QStringList({"BackColor", "BorderColor", "Caption", "Font"}));
        // A fresh frame on the same host loads the bag. BackColor and Pic2 both read 0x00FF00, so
        // loading applies the saved colour to both strips. Enabled comes back true because it was
        // never written.
        Cadre loaded(&host);
        loaded.ReadProperties(bag);
        EXPECT_EQ(loaded.CaptionColor(), c.caption);
        EXPECT_EQ(loaded.BackColor(), 0x00FF00u);
        EXPECT_EQ(partColour(&loaded, "Pic2"), 0x00FF00u);
        EXPECT_EQ(loaded.BorderColor(), 0x00C00000u);
        EXPECT_EQ(loaded.Caption(), QStringLiteral("Dados pessoais"));
        EXPECT_EQ(loaded.Font().family(), QStringLiteral("DejaVu Serif"));
        EXPECT_TRUE(loaded.isEnabled());
    }
    // The meta-object itself declares Enabled as not stored.
    EXPECT_FALSE(Cadre::staticMetaObject.property(Cadre::staticMetaObject.indexOfProperty("Enabled")).isStored());
}

TEST(VeltrixLaebl, ShowsInRedAndHidesAfterAboutThreeSeconds)
{
    QWidget host;
    auto *label = new Laebl(&host);
    // A new label measures 1665 by 1515 twips.
    EXPECT_EQ(pixelsToTwips(label->size()), QSize(1665, 1515));
    EXPECT_EQ(label->BackColor(), 0x80000004u);
    auto *lbl = label->findChild<QLabel *>(QStringLiteral("lbl"));
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    EXPECT_FALSE(lbl->isVisible());
    // The inner label covers the whole control.
    EXPECT_EQ(lbl->geometry(), label->rect());

    QSignalSpy clicks(label, &Laebl::Click);
    // The inner label is hidden, so a click on the control at that point emits no Click.
    QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(clicks.count(), 0) << "nothing shows";

    // The clock starts before Show, so the elapsed time covers the whole effect from showing to
    // hiding.
    QElapsedTimer clock;
    clock.start();
    // Show with only a text uses the defaults, which show it at once in pure red.
    label->Show(QStringLiteral("Registo gravado"));
    EXPECT_TRUE(lbl->isVisible());
    EXPECT_EQ(lbl->text(), QStringLiteral("Registo gravado"));
    EXPECT_EQ(lbl->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    // Once the inner label is visible, a click on it emits Click exactly once.
    QTest::mouseClick(lbl, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(clicks.count(), 1);
    // The wait allows up to 6 seconds, but the hide must land between 3.2 and 4.5 seconds after
    // Show.
    QTRY_VERIFY_WITH_TIMEOUT(!lbl->isVisible(), 6000);
    EXPECT_GE(clock.elapsed(), 3200);
    EXPECT_LE(clock.elapsed(), 4500);
    EXPECT_EQ(label->state().running, LaeblState::None);
    EXPECT_EQ(lbl->text(), QStringLiteral("Registo gravado")) << "keeps its last text";

    // A type outside the three only changes the colour.
    label->Show(QStringLiteral("ignored"), 0xFF0000u, static_cast<ShowType::Value>(3));
    // The label stays hidden and keeps its last text.
    EXPECT_FALSE(lbl->isVisible());
    EXPECT_EQ(lbl->text(), QStringLiteral("Registo gravado"));
    // 0xFF0000 shows as QColor(0, 0, 255): the low byte goes to red and the high byte to blue.
    EXPECT_EQ(lbl->palette().color(QPalette::WindowText), QColor(0, 0, 255));
}

// A font set on a control through QWidget goes to the part that shows text; on the frame it
// stays on the caption, so controls placed on the frame keep the host's font.
TEST(VeltrixCadre, FontAndEnabledSetThroughQWidget)
{
    QWidget host;
    const QFont hostFont(QStringLiteral("DejaVu Sans"), 9);
    const QFont serif(QStringLiteral("DejaVu Serif"), 11);
    host.setFont(hostFont);
    auto *frame = new Cadre(&host);
    // The text box is placed on the frame, while the button and label sit on the host. This lets
    // the test check that the frame's font does not reach its placed children.
    auto *placed = new TextBox(frame);
    auto *button = new Button(&host);
    auto *label = new Laebl(&host);
    host.show();

    // A control paired with its part that shows text.
    struct Row {
        UserControl *control;
        QWidget *textPart;
    };
    const Row rows[] = {
        {frame, part(frame, "cmdCaption")},
        {button, part(button, "lbl")},
        {label, part(label, "lbl")},
        {placed, part(placed, "txt")},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.control->metaObject()->className());
        QSignalSpy changed(r.control, &UserControl::propertyChanged);
        // The font goes through QWidget's setFont. The test expects the Font property and the text
        // part's family and point size to follow, with exactly one propertyChanged naming Font.
        static_cast<QWidget *>(r.control)->setFont(serif);
        EXPECT_EQ(r.control->property("Font").value<QFont>().family(), serif.family());
        EXPECT_EQ(r.textPart->font().family(), serif.family());
        EXPECT_EQ(r.textPart->font().pointSize(), 11);
        ASSERT_EQ(changed.size(), 1);
        EXPECT_EQ(changed.at(0).at(0).toString(), QStringLiteral("Font"));
        PropertyBag bag;
        r.control->WriteProperties(bag);
        EXPECT_EQ(bag.ReadProperty(QStringLiteral("Font")).value<QFont>().family(), serif.family());
        // Each row goes back to the host's font, so the next row starts from the same font.
        r.control->setProperty("Font", hostFont); // back to the host's, which is not saved
    }

    // On the frame, Font() becomes serif, but the frame widget's own font() and the placed box
    // keep the host's family.
    static_cast<QWidget *>(frame)->setFont(serif);
    EXPECT_EQ(frame->Font().family(), serif.family());
    EXPECT_EQ(placed->Font().family(), hostFont.family()) << "the caption's font is the caption's only";
    EXPECT_EQ(frame->font().family(), hostFont.family());
    // resetFont makes Font() report the host's family again.
    frame->resetFont();
    EXPECT_EQ(frame->Font().family(), hostFont.family());

    // The frame's Enabled is its widget's; the box on it greys without changing its own.
    QSignalSpy changed(frame, &UserControl::propertyChanged);
    // Disabling the frame widget sets Enabled false, and Qt disables the placed box's text part
    // through its parent. The box's own Enabled stays true.
    static_cast<QWidget *>(frame)->setEnabled(false);
    EXPECT_FALSE(frame->Enabled());
    EXPECT_FALSE(frame->property("Enabled").toBool());
    EXPECT_FALSE(part(placed, "txt")->isEnabled());
    EXPECT_TRUE(placed->Enabled());
    // Setting the Enabled property re-enables both the frame widget and the text part on it.
    frame->setProperty("Enabled", true);
    EXPECT_TRUE(static_cast<QWidget *>(frame)->isEnabled());
    EXPECT_TRUE(part(placed, "txt")->isEnabled());
    EXPECT_TRUE(changed.isEmpty()) << "Enabled is not saved";
}

TEST(VeltrixLaebl, SavesBackColorAndFontOnly)
{
    QWidget host;
    host.setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
    auto *label = new Laebl(&host);
    // A font equal to the host's is not written when saving.
    label->setFont(QFont(QStringLiteral("DejaVu Sans"), 9)); // the host's font: left out
    // Alignment accepts 2 and keeps it as a short. Values 3 and -1 and a text value are refused
    // and return false.
    EXPECT_TRUE(label->setAlignment(QVariant(2)));
    label->setRightToLeft(true);
    EXPECT_EQ(label->Alignment().toInt(), 2);
    EXPECT_EQ(label->Alignment().typeId(), QMetaType::Short);
    for (const QVariant &bad : {QVariant(3), QVariant(-1), QVariant(QStringLiteral("right"))})
        EXPECT_FALSE(label->setAlignment(bad)) << bad.toString().toStdString();
    EXPECT_EQ(label->Alignment().toInt(), 2) << "a refused value leaves the alignment";
    EXPECT_TRUE(label->RightToLeft());
    PropertyBag bag;
    label->WriteProperties(bag);
    // Nothing has moved from its new-instance value or the host's font, and alignment and
    // direction are never saved, so the bag stays empty.
    EXPECT_EQ(bag.size(), 0) << bag.names().join(',').toStdString();
    label->setBackColor(0x00FFFF);
    label->setFont(QFont(QStringLiteral("DejaVu Serif"), 14));
    // The same bag is reused; it held nothing before, so after the colour and font change it holds
    // exactly these two names.
    label->WriteProperties(bag);
    EXPECT_EQ(bag.names(), (QStringList{"BackColor", "Font"}));
    // Alignment and RightToLeft are neither stored nor designable in the meta-object.
    for (const char *name : {"Alignment", "RightToLeft"})
        EXPECT_FALSE(storedOrDesignable(Laebl::staticMetaObject, name)) << name;

    auto *loaded = new Laebl(&host);
    loaded->ReadProperties(bag);
    EXPECT_EQ(loaded->BackColor(), 0x00FFFFu);
    EXPECT_EQ(loaded->Font().pointSize(), 14);
    host.show(); // the stored colour shows at the next showing
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    // The stored 0x00FFFF appears as QColor(255, 255, 0) on the Window role only after showing,
    // with the low byte read as red.
    EXPECT_EQ(loaded->palette().color(QPalette::Window), QColor(255, 255, 0));
}

class VeltrixMover : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The form is 300 by 200 pixels. The button sits at bottom right and the label spans 10 to
        // 90 by 150 to 180, so a press at (20, 160) lands on the label.
        form.resize(300, 200);
        form.move(100, 100);
        button = new QPushButton(QStringLiteral("OK"), &form);
        button->setGeometry(200, 150, 80, 30);
        text = new QLabel(QStringLiteral("Nome"), &form);
        text->setGeometry(10, 150, 80, 30);
        // The mover is created last on the form and before the form is shown.
        mover = new Mover(&form);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    }

    // Builds a mouse event with both local and global positions. It is sent synchronously straight
    // to the form, not to the child under the point.
    void send(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held)
    {
        QMouseEvent e(type, QPointF(at), QPointF(form.mapToGlobal(at)), button, held, Qt::NoModifier);
        QApplication::sendEvent(&form, &e);
    }

    // Press at `from`, move by `by`, release; gives how far the window went.
    QPoint drag(QPoint from, QPoint by, Qt::MouseButton b)
    {
        // The window's position before the drag, used to measure how far the drag moved it.
        const QPoint before = form.pos();
        // A hover move with no button comes first, as a real pointer arrives before pressing.
        send(QEvent::MouseMove, from, Qt::NoButton, Qt::NoButton);
        send(QEvent::MouseButtonPress, from, b, b);
        send(QEvent::MouseMove, from + by, Qt::NoButton, b);
        // The cursor shape is read mid-drag, before the release can restore it.
        dragShape = form.cursor().shape();
        send(QEvent::MouseButtonRelease, from + by, b, Qt::NoButton);
        return form.pos() - before;
    }

    QWidget form;
    QPushButton *button = nullptr;
    QLabel *text = nullptr;
    Mover *mover = nullptr;
    // Cursor shape seen during the last drag; it starts as the arrow.
    Qt::CursorShape dragShape = Qt::ArrowCursor;
};

TEST_F(VeltrixMover, DragsTheWindowAfterItsFirstSecond)
{
    EXPECT_FALSE(mover->isVisible()) << "never shown in a running program";
    // The mover keeps a fixed 300 by 300 twips.
    EXPECT_EQ(mover->size(), twipsToPixels(QSize(300, 300)));
    // Right after creation the mover is not enabled and a drag moves nothing.
    EXPECT_FALSE(mover->Enabled());
    EXPECT_EQ(drag({50, 50}, {30, 20}, Qt::LeftButton), QPoint(0, 0)) << "not hooked yet";

    // Within 3 seconds the mover enables itself. After that, the window moves exactly by the mouse
    // offset, (30, 20).
    QTRY_VERIFY_WITH_TIMEOUT(mover->Enabled(), 3000);
    EXPECT_EQ(drag({50, 50}, {30, 20}, Qt::LeftButton), QPoint(30, 20));
    EXPECT_EQ(dragShape, Qt::BitmapCursor);
    // The drag cursor is a 32 by 32 bitmap with its hot spot at (10, 10).
    EXPECT_EQ(Mover::dragCursor().hotSpot(), QPoint(10, 10));
    EXPECT_EQ(Mover::dragCursor().pixmap().size(), QSize(32, 32));
    EXPECT_EQ(form.cursor().shape(), Qt::ArrowCursor) << "the arrow after the release";
    // The middle button drags as the left does; the right button does not.
    EXPECT_EQ(drag({50, 50}, {-10, 5}, Qt::MiddleButton), QPoint(-10, 5));
    EXPECT_EQ(drag({50, 50}, {30, 20}, Qt::RightButton), QPoint(0, 0));
    // A press over a control of the window (a label passes its clicks on) does not drag.
    EXPECT_EQ(drag({20, 160}, {30, 20}, Qt::LeftButton), QPoint(0, 0));

    // Disabling stops dragging. Re-enabling takes effect on the next drag with no wait.
    mover->setEnabled(false);
    EXPECT_FALSE(mover->Enabled());
    EXPECT_EQ(drag({50, 50}, {30, 20}, Qt::LeftButton), QPoint(0, 0));
    mover->setEnabled(true);
    EXPECT_EQ(drag({50, 50}, {30, 20}, Qt::LeftButton), QPoint(30, 20)) << "at once";
}

TEST_F(VeltrixMover, FixedSizeAndDesignMode)
{
    // A resize is ignored and the size stays at 300 by 300 twips.
    mover->resize(200, 50);
    EXPECT_EQ(mover->size(), twipsToPixels(QSize(300, 300)));
    mover->show();
    // In a running program, show() leaves the mover hidden.
    EXPECT_FALSE(mover->isVisible());

    // The prompter records each message it is asked to show, with its text, icon and title.
    TestPrompter prompter;
    mover->setObjectName(QStringLiteral("Mover1"));
    // With user mode off, the mover turns visible.
    mover->setAmbientUserMode(false);
    EXPECT_TRUE(mover->isVisible()) << "a green square in a form designer";
    // In design mode, setEnabled is refused with one critical message titled with the object name,
    // and Enabled stays false.
    mover->setEnabled(true);
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_EQ(prompter.shown[0].text, QStringLiteral("Can't Change This Property At Designe Time ."));
    EXPECT_EQ(prompter.shown[0].icon, MsgIcon::Critical);
    EXPECT_EQ(prompter.shown[0].title, QStringLiteral("Mover1"));
    EXPECT_FALSE(mover->Enabled());
    // The wait runs past the first second after which a running mover enables itself.
    QTest::qWait(1200);
    EXPECT_FALSE(mover->Enabled()) << "a form designer's mover never hooks";
}

TEST(VeltrixUnLoader, ClosesUnlessTheHandlerCancels)
{
    QWidget form;
    auto *closer = new UnLoader(&form);
    // The closer ignores the resize and stays 300 by 300 twips. Its close button is 255 by 255
    // twips.
    closer->resize(100, 100);
    EXPECT_EQ(closer->size(), twipsToPixels(QSize(300, 300)));
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    auto *cmd = closer->findChild<QAbstractButton *>(QStringLiteral("CmdClose"));
    ASSERT_NE(cmd, nullptr);
    EXPECT_EQ(cmd->size(), twipsToPixels(QSize(255, 255)));

    bool cancel = true;
    // The handler always receives false, then sets the flag through the reference. While cancel is
    // true, the click leaves the form shown.
    auto connection = QObject::connect(closer, &UnLoader::RequestClose, [&](bool &c) {
        EXPECT_FALSE(c);
        c = cancel;
    });
    QTest::mouseClick(cmd, Qt::LeftButton);
    EXPECT_TRUE(form.isVisible());
    // With no handler connected, the flag stays false, so the next click closes and hides the
    // form.
    QObject::disconnect(connection);
    QTest::mouseClick(cmd, Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
}

TEST(VeltrixImage, LoadsQuietlyAndClears)
{
    // The prompter catches any message, to prove that loading shows none.
    TestPrompter prompter;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QWidget host;
    auto *holder = new Img4MsAccessRpt(&host);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    // The holder is 2595 by 1470 twips. The picture sits 10 twips in with 20 twips taken per side:
    // 2595 - 20 = 2575 and 1470 - 20 = 1450.
    EXPECT_EQ(pixelsToTwips(holder->size()), QSize(2595, 1470));
    auto *img = holder->findChild<QLabel *>(QStringLiteral("img"));
    EXPECT_EQ(img->geometry(), twipsToPixels(QRect(10, 10, 2575, 1450)));

    // A path to a file that does not exist leaves the picture empty and shows no message.
    holder->GetImage(dir.filePath(QStringLiteral("missing.png")));
    EXPECT_TRUE(holder->picture().isNull());
    QImage logo(120, 60, QImage::Format_RGB32);
    logo.fill(Qt::darkBlue);
    ASSERT_TRUE(logo.save(dir.filePath(QStringLiteral("logo.png"))));
    holder->GetImage(dir.filePath(QStringLiteral("logo.png")));
    EXPECT_EQ(holder->picture().size(), QSize(120, 60));
    // A file holding text under a picture's name replaces the loaded logo with an empty picture.
    QFile bad(dir.filePath(QStringLiteral("bad.jpg")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a picture");
    bad.close();
    holder->GetImage(bad.fileName());
    EXPECT_TRUE(holder->picture().isNull()) << "an unreadable file empties it";
    // ClearPic empties a loaded picture, and an empty path also leaves it empty.
    holder->GetImage(dir.filePath(QStringLiteral("logo.png")));
    holder->ClearPic();
    EXPECT_TRUE(holder->picture().isNull());
    holder->GetImage(QString());
    EXPECT_TRUE(holder->picture().isNull());
    EXPECT_TRUE(prompter.shown.isEmpty());

    // At 1 by 1 pixels, the 20-twip inset would go below zero, so the picture part shrinks to 0 by
    // 0.
    holder->resize(1, 1);
    EXPECT_EQ(img->size(), QSize(0, 0));
}
