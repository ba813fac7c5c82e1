// The frame's search band and status bar: built, placed by hand and kept current.
#include "Clock.h"
#include "FrmMain.h"
#include "KeyboardLocks.h"
#include "WallClock.h"

#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QTabBar>
#include <QTimer>
#include <algorithm>

namespace {

// Twips of the original layout to pixels at 96 dots per inch.
constexpr int px(int twips)
{
    return twips / 15;
}

} // namespace

void FrmMain::buildSearchBand()
{
    // The band and the status row place their controls by hand: their widths follow the rules of
    // the frame (some wider than the frame itself, clipped at its edge) and must never hold the
    // frame at a minimum size.
    Pic = new QWidget;
    Pic->setObjectName(QStringLiteral("Pic"));
    Pic->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    Pic->installEventFilter(this);
    T1 = new QTabBar(Pic);
    T1->setObjectName(QStringLiteral("T1"));
    T1->addTab(QStringLiteral("T1"));
    T1->setFocusPolicy(Qt::NoFocus);
    TXT = new QLineEdit(Pic);
    TXT->setObjectName(QStringLiteral("TXT"));
    QFont f(QStringLiteral("Courier New"));
    f.setStyleHint(QFont::TypeWriter);
    f.setPointSizeF(9.75);
    TXT->setFont(f);
    TXT->installEventFilter(this);
    connect(TXT, &QLineEdit::returnPressed, this, [this] { ApplySearchFilter(); });
    connect(TXT, &QLineEdit::textChanged, this, [this](const QString &t) {
        // Emptying the box brings the list back to the branch filter alone.
        if (t.trimmed().isEmpty())
            ApplySearchFilter();
    });
    T2 = new QTabBar(Pic);
    T2->setObjectName(QStringLiteral("T2"));
    T2->addTab(QStringLiteral("T2"));
    T2->setShape(QTabBar::RoundedSouth);
    T2->setFocusPolicy(Qt::NoFocus);
    const int tabs = std::max(4, T1->sizeHint().height() / 2);
    Pic->setFixedHeight(tabs + TXT->sizeHint().height() + tabs);
    layoutBand();
}

void FrmMain::layoutBand()
{
    const int inner = centralWidget() ? centralWidget()->width() : width();
    const int tabs = std::max(4, T1->sizeHint().height() / 2);
    const int edit = TXT->sizeHint().height();
    T1->setGeometry(-px(30), 0, std::max(1, inner + px(60)), tabs);
    T2->setGeometry(-px(30), tabs + edit, T1->width(), tabs);
    TXT->setGeometry(px(105), tabs, std::max(1, inner - px(210)), edit);
}

void FrmMain::buildStatusBar()
{
    SB = statusBar();
    SB->setObjectName(QStringLiteral("SB"));
    SB->setSizeGripEnabled(true);
    m_panelRow = new QWidget;
    m_panelRow->setObjectName(QStringLiteral("SBPanels"));
    m_panelRow->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_panelRow->installEventFilter(this);
    for (int i = 0; i < 8; ++i) {
        auto *l = new QLabel(m_panelRow);
        l->setObjectName(QStringLiteral("Panel%1").arg(i + 1));
        l->setFrameShape(QFrame::StyledPanel);
        l->setFrameShadow(QFrame::Sunken);
        if (i == 3 || i == 4)
            l->setAlignment(Qt::AlignCenter);
        m_panels.append(l);
    }
    m_panelRow->setFixedHeight(m_panels.first()->sizeHint().height() + 2);
    SB->addWidget(m_panelRow, 1);
    layoutPanels();
    // The date, the time and the lock keys are a display of the status bar, kept current.
    m_clock = new QTimer(this);
    m_clock->setInterval(1000);
    connect(m_clock, &QTimer::timeout, this, &FrmMain::updateClock);
    m_clock->start();
    updateClock();
}

void FrmMain::layoutPanels()
{
    // Widths in twips as designed. Panel 7 takes what the others leave of the frame's width, so
    // that the operator's panel stays in view at any width (and never narrower than a sliver).
    const int inner = centralWidget() ? centralWidget()->width() : width();
    const int twips[8] = {35, 2822, 2117, 1147, 1147, 2822, 0, 4410};
    constexpr int gap = 2;
    int fixed = 0;
    for (int i = 0; i < 8; ++i)
        fixed += (i == 6 ? 0 : std::max(2, px(twips[i]))) + (i < 7 ? gap : 0);
    int x = 0;
    const int h = m_panelRow->height();
    for (int i = 0; i < 8; ++i) {
        const int w = i == 6 ? std::max(2, inner - fixed) : std::max(2, px(twips[i]));
        m_panels[i]->setGeometry(x, 0, w, h);
        x += w + gap;
    }
}

int FrmMain::panelWidth(int panel) const
{
    return panel >= 1 && panel <= m_panels.size() ? m_panels[panel - 1]->width() : 0;
}

void FrmMain::updateClock()
{
    const QDateTime now = appClock().now();
    m_panels[1]->setText(WallClock::shownDate(now.date()));
    m_panels[2]->setText(WallClock::shownTime(now.time()));
    const KeyboardLocks locks = keyboardLocks();
    m_panels[3]->setText(locks.capsLock ? (*locks.capsLock ? QStringLiteral("CAPS") : QString()) : QString());
    m_panels[4]->setText(locks.numLock ? (*locks.numLock ? QStringLiteral("NUM") : QString()) : QString());
    m_panels[3]->setEnabled(locks.capsLock.value_or(false));
    m_panels[4]->setEnabled(locks.numLock.value_or(false));
}

void FrmMain::setPanelText(int panel, const QString &text)
{
    if (panel >= 1 && panel <= m_panels.size())
        m_panels[panel - 1]->setText(text);
}

QString FrmMain::panelText(int panel) const
{
    return panel >= 1 && panel <= m_panels.size() ? m_panels[panel - 1]->text() : QString();
}

void FrmMain::ShowListedCount(int rows)
{
    if (FrmMain *f = current())
        f->setPanelText(6, QString::number(rows) + QStringLiteral(" Listed"));
}
