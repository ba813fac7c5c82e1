// The control as host forms place it: the widget, the Designer plug-in loaded headless and forms
// loaded through QUiLoader.
#include "CorvaneWidget.h"
#include "CorvaneFixture.h"
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <QLabel>
#include <QPluginLoader>
#include <QSignalSpy>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

using namespace ReaderHub;

using CorvaneHostForm = CorvaneFixture;

TEST_F(CorvaneHostForm, CorvaneWidgetIsASquareWithItsIconAndStoresProperties)
{
    CorvaneHooks h;
    h.ports = ports;
    CorvaneWidget w(fakes.registry, h);
    // Traces from building the widget are dropped so the check below sees only what the property
    // writes do.
    fakes.clearTraces();
    EXPECT_EQ(w.size(), QSize(32, 32));
    w.resize(200, 100); // the container cannot change its size
    EXPECT_EQ(w.size(), QSize(32, 32));
    // Picture1 is the child label that shows the icon.
    auto *picture = w.findChild<QLabel *>(QStringLiteral("Picture1"));
    ASSERT_NE(picture, nullptr);
    EXPECT_FALSE(picture->pixmap().isNull());

    // The properties set the stored values as loading a form does: nothing is forwarded.
    EXPECT_TRUE(w.setProperty("UseingVer", 5));
    EXPECT_TRUE(w.setProperty("ReadMark", true));
    EXPECT_TRUE(w.setProperty("CommPort", 3));
    EXPECT_TRUE(fakes.traces().isEmpty());
    EXPECT_EQ(w.property("UseingVer"), QVariant(5));
    EXPECT_EQ(w.property("ReadMark"), QVariant(true));
    EXPECT_EQ(w.property("CommPort"), QVariant(3));
    // UseingVer is stored as the shared kind text in decimal, which the static kindText reads
    // back.
    EXPECT_EQ(Corvane::kindText(), QStringLiteral("5"));

    // Through the control, the change reaches the container.
    QSignalSpy changed(&w, &CorvaneWidget::propertyChanged);
    // A change made through the control is reported once through propertyChanged, carrying the
    // property name.
    w.control().setUseingVer(2);
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed.at(0).at(0).toString(), QStringLiteral("UseingVer"));
}

TEST(CorvaneDesigner, PluginLoadsHeadlessAndMakesTheWidget)
{
    // A plain TEST has no fixture, so the port catalogue is set here to a fake with no ports and
    // cleared at the end, together with the shared state, so that later tests start clean.
    setDefaultPortCatalogue(std::make_shared<FakePorts>());
    QPluginLoader loader(QStringLiteral(CORVANE_PLUGIN_FILE));
    auto *plugin = qobject_cast<QDesignerCustomWidgetInterface *>(loader.instance());
    ASSERT_NE(plugin, nullptr) << loader.errorString().toStdString();
    EXPECT_EQ(plugin->name(), QStringLiteral("ReaderHub::CorvaneWidget"));
    EXPECT_EQ(plugin->includeFile(), QStringLiteral("corvane/CorvaneWidget.h"));
    EXPECT_FALSE(plugin->icon().isNull());
    EXPECT_FALSE(plugin->isContainer());
    EXPECT_TRUE(plugin->domXml().contains(QStringLiteral("class=\"ReaderHub::CorvaneWidget\"")));
    std::unique_ptr<QWidget> w(plugin->createWidget(nullptr));
    auto *corvane = qobject_cast<CorvaneWidget *>(w.get());
    ASSERT_NE(corvane, nullptr);
    EXPECT_EQ(corvane->size(), QSize(32, 32));
    const QMetaObject *mo = corvane->metaObject();
    // The widget's meta-object carries a ProgID class info entry naming the control.
    EXPECT_STREQ(mo->classInfo(mo->indexOfClassInfo("ProgID")).value(), "Corvane.Corvane");
    setDefaultPortCatalogue(nullptr);
    Corvane::resetSharedState();
}

// With the placeholder left to its default, a GUI application shows it as Qt's message box.
TEST_F(CorvaneHostForm, CorvaneDefaultPlaceholderIsAMessageBox)
{
    CorvaneHooks h;
    h.ports = ports;
    Corvane control(fakes.registry, h);
    control.setUseingVer(3);
    QStringList texts;
    QList<QMessageBox::StandardButtons> buttons;
    // Every 10 ms the timer looks for an active modal message box, records its text and buttons
    // and accepts it; without it the modal call inside PowerOffDevice would never return.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, &closer, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            texts << box->text();
            buttons << box->standardButtons();
            box->accept();
        }
    });
    closer.start(10);
    qint32 machine = 1;
    EXPECT_FALSE(control.PowerOffDevice(machine));
    // Exactly one box was shown, with the text "Varnel".
    ASSERT_EQ(texts, QStringList{QStringLiteral("Varnel")});
    EXPECT_EQ(buttons.at(0), QMessageBox::Ok);
}
