// Every window of both editions on an office's small screen, 1024 x 768 (this suite runs on such a
// screen): each opens inside the available area, frame included, at no less than its minimum
// size, so that every control of it can be reached.
#include "ScreenFit.h"
#include "EditorFixture.h"
#include "EveryWindow.h"

#include <QScreen>

// The suite bears the name of the fitting it checks; its class stands in a namespace of its own.
namespace suite {

class ScreenFit : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        ::ScreenFit::install();
    }
    void TearDown() override
    {
        ::ScreenFit::remove();
        setEdition(Edition::Pelmora);
        EditorFixture::TearDown();
    }
};
HR_INSTANTIATE_ENGINES(ScreenFit);

TEST_P(ScreenFit, EveryWindowOfBothEditionsFitsA1024By768Screen)
{
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_EQ(QGuiApplication::primaryScreen()->geometry().size(), QSize(1024, 768)) << "the suite's screen";
    for (const Edition e : {Edition::Pelmora, Edition::Corlanth}) {
        SCOPED_TRACE(e == Edition::Corlanth ? "Corlanth" : "Pelmora");
        setEdition(e);
        QList<int> every;
        for (int right = 1; right <= 60; ++right)
            every << right;
        EditorFixture::logIn(every);
        BasSecurity::CurrentUserIsAdmin = true;
        TestPrompter p;
        int windows = 0;
        EveryWindow::walk([&](QWidget *w) {
            ++windows;
            const QString name = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
            const QRect frame = w->frameGeometry();
            EXPECT_TRUE(available.contains(frame)) << qPrintable(name) << " stands at " << frame.x() << "," << frame.y() << " "
                                                   << frame.width() << "x" << frame.height();
            const QSize least = w->minimumSizeHint().expandedTo(w->minimumSize());
            EXPECT_LE(least.width(), available.width()) << qPrintable(name) << " needs " << least.width() << " px";
            EXPECT_LE(least.height(), available.height()) << qPrintable(name) << " needs " << least.height() << " px";
        });
        EXPECT_GE(windows, 35);
    }
}

} // namespace suite
