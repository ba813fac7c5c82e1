/*
 * Tests the main window's logic without a database: which lists the search box filters or finds
 * in, how the search text becomes bound values, the branch conditions it shares with ListFilters,
 * texts chosen by edition or language, and the placing, cascading and tiling of child windows. The
 * geometry tests check rules that must hold for many window counts, such as staying inside the
 * area, keeping minimum sizes and covering the area exactly, rather than only fixed rectangles.
 */
#include "FrmMainLogic.h"
#include "ListFilters.h"
#include "TextChoice.h"

#include <gtest/gtest.h>

using namespace FrmMainLogic;

TEST(FrmMainLogic, NumericTestOfTheSearchText)
{
    // Accepted forms include surrounding spaces, a leading or trailing sign, a decimal point, a
    // comma grouping, an exponent and the &H and &o prefixed forms. Rejected forms include blanks,
    // letters, an inner space, a lone sign or point, two points, a minus on both sides, a prefix
    // without valid digits, and SQL text.
    for (const char *yes : {"12", " 12 ", "-5", "+3", "1.5", ".5", "1,200", "1e3", "12-", "&H1F", "&o17"})
        EXPECT_TRUE(isNumericText(QString::fromLatin1(yes))) << yes;
    for (const char *no : {"", " ", "12a", "a12", "1 2", "-", ".", "1.2.3", "-12-", "x%' OR 1=1 --", "&H", "&HZ"})
        EXPECT_FALSE(isNumericText(QString::fromLatin1(no))) << no;
}

TEST(FrmMainLogic, SearchGoesToTheListsThatTakePart)
{
    struct Case {
        Edition edition;
        const char *view;
        SearchKind kind;
    };
    // View names match without regard to case. FrmPontoSale finds in Pelmora but has no search in
    // Corlanth, and an unknown or empty view gets no search.
    for (const Case &c :
         {Case{Edition::Pelmora, "frmEmployee", SearchKind::Filter},
          Case{Edition::Pelmora, "FRMTRANSFERANCIA", SearchKind::Filter},
          Case{Edition::Pelmora, "FrmHistoryViewer", SearchKind::Filter},
          Case{Edition::Pelmora, "FrmDespedidosViewer", SearchKind::Filter},
          Case{Edition::Pelmora, "FrmAttendanceViewer", SearchKind::Find},
          Case{Edition::Pelmora, "FrmPontoSale", SearchKind::Find}, Case{Edition::Corlanth, "FrmPontoSale", SearchKind::None},
          Case{Edition::Pelmora, "FrmSalary", SearchKind::None}, Case{Edition::Pelmora, "", SearchKind::None}})
        EXPECT_EQ(planSearch(c.edition, QString::fromLatin1(c.view), QStringLiteral("12"), 1000).kind, c.kind) << c.view;

    // The text is a bound value; the transfers list searches its own number column and both branches.
    const SearchPlan t = planSearch(Edition::Pelmora, QStringLiteral("FrmTransferancia"), QStringLiteral("7'"), 4);
    // The quote in "7'" reaches only the bound pattern %7'%, never the SQL text.
    EXPECT_FALSE(t.clause.text.contains(QLatin1Char('\'')));
    EXPECT_TRUE(t.clause.text.contains(QStringLiteral("FromPontoID = ? OR ToPontoID = ?")));
    // The parameters are the LIKE pattern, then the branch 4 twice, once for FromPontoID and once
    // for ToPontoID.
    EXPECT_EQ(t.clause.params, (QVariantList{QStringLiteral("%7'%"), 4, 4}));
    const SearchPlan n = planSearch(Edition::Pelmora, QStringLiteral("FrmTransferancia"), QStringLiteral("7"), 4);
    // A numeric text also searches the EmpID column, and the clause begins with " WHERE ".
    EXPECT_TRUE(n.clause.text.contains(QStringLiteral("EmpID")));
    EXPECT_TRUE(n.clause.text.startsWith(QStringLiteral(" WHERE ")));
}

TEST(FrmMainLogic, BranchChoiceFiltersTheListsThatHaveABranch)
{
    // The history list has a branch filter in Pelmora only, and the attendance list has none in
    // either edition; the employee list binds the branch once, while the transfers list binds it
    // twice, once per branch column.
    EXPECT_TRUE(branchChoiceFilter(Edition::Pelmora, QStringLiteral("FrmHistoryViewer"), 3).has_value());
    EXPECT_FALSE(branchChoiceFilter(Edition::Corlanth, QStringLiteral("FrmHistoryViewer"), 3).has_value());
    EXPECT_FALSE(branchChoiceFilter(Edition::Pelmora, QStringLiteral("FrmAttendanceViewer"), 3).has_value());
    const auto one = branchChoiceFilter(Edition::Pelmora, QStringLiteral("FRMEMPLOYEE"), 3);
    ASSERT_TRUE(one.has_value());
    EXPECT_EQ(one->params, (QVariantList{3}));
    const auto transfers = branchChoiceFilter(Edition::Corlanth, QStringLiteral("FrmTransferancia"), 3);
    ASSERT_TRUE(transfers.has_value());
    EXPECT_EQ(transfers->params, (QVariantList{3, 3}));
}

// The search box and the list filters narrow to the branches by one and the same condition.
TEST(FrmMainLogic, SearchAndListsShareTheBranchCondition)
{
    using ListFilters::BranchColumns;
    struct Case {
        const char *view;
        BranchColumns columns;
    };
    for (const Case &c :
         {Case{"FrmEmployee", BranchColumns::Employee}, Case{"FrmHistoryViewer", BranchColumns::Employee},
          Case{"FrmDespedidosViewer", BranchColumns::Employee}, Case{"FrmTransferancia", BranchColumns::Transfer}}) {
        // Runs once with the all-sites tag and once with a single branch, 7.
        for (int tag : {ListFilters::AllSitesTag, 7}) {
            const Db::SqlText condition = ListFilters::BranchCondition(c.columns, tag);
            const SearchPlan plan = planSearch(Edition::Pelmora, QString::fromLatin1(c.view), QStringLiteral("Ana"), tag);
            // The search clause ends with " AND" and the shared condition, and its parameters
            // after the first, the search pattern, are exactly the condition's.
            EXPECT_TRUE(plan.clause.text.endsWith(QStringLiteral(" AND") + condition.text)) << c.view << " " << tag;
            EXPECT_EQ(plan.clause.params.mid(1), condition.params) << c.view << " " << tag;
            const std::optional<Db::SqlText> filter = branchChoiceFilter(Edition::Pelmora, QString::fromLatin1(c.view), tag);
            ASSERT_TRUE(filter.has_value()) << c.view;
            // The branch-choice filter is " WHERE" followed by the same condition.
            EXPECT_EQ(*filter, Db::SqlText(QStringLiteral(" WHERE")) + condition) << c.view << " " << tag;
        }
    }
    // The logged-in operator's filter equals the all-sites employee filter, and the branch
    // button's filter for 3 equals SiteFilter(3).
    EXPECT_EQ(ListFilters::UserSitesFilter(), ListFilters::BranchFilter(BranchColumns::Employee, ListFilters::AllSitesTag));
    EXPECT_EQ(branchButtonFilter(3), ListFilters::SiteFilter(3));
}

// A text is chosen by the edition when it has edition versions, by the operator's language when
// it has language versions.
TEST(TextChoice, EditionOrLanguagePicksTheNamedVersion)
{
    // Three kinds of text: one with edition versions, one with language versions and one shared by
    // all.
    const TextChoice byEdition{.pelmora = "Exit", .corlanth = "Sair"};
    const TextChoice byLanguage{.portuguese = "Relatorio", .english = "Report"};
    const TextChoice same{.all = "Admin"};
    struct Case {
        Edition edition;
        int language;
        const char *byEdition, *byLanguage;
    };
    // Language 0 picks the Portuguese version and 1 the English one, whatever the edition.
    for (const Case &c : {Case{Edition::Pelmora, 0, "Exit", "Relatorio"}, Case{Edition::Pelmora, 1, "Exit", "Report"},
                          Case{Edition::Corlanth, 0, "Sair", "Relatorio"}, Case{Edition::Corlanth, 1, "Sair", "Report"}}) {
        EXPECT_EQ(byEdition.in(c.edition, c.language), QString::fromUtf8(c.byEdition));
        EXPECT_EQ(byLanguage.in(c.edition, c.language), QString::fromUtf8(c.byLanguage));
        EXPECT_EQ(same.in(c.edition, c.language), QStringLiteral("Admin"));
    }
    // Text with non-ASCII characters comes back intact.
    EXPECT_EQ((TextChoice{.pelmora = "Opção", .corlanth = "Opção"}.in(Edition::Corlanth, 0)), QStringLiteral("Opção"));
}

// A child window goes inside the area, keeps at least its minimum, and is left alone when it
// already lies inside.
TEST(MdiPlacement, PlaceInsideMovesAndShrinksButNeverBelowTheMinimum)
{
    // For example, a 400x300 window at 800,450 would reach 1200,750; it is moved to 600,300 so
    // that it ends at 1000,600. A window larger than the area becomes the whole area, while a
    // minimum larger than the area wins and the window is placed at the origin at its minimum
    // size, beyond the area.
    const QRect area(0, 0, 1000, 600);
    struct Case {
        QRect window;
        QSize minimum;
        QRect placed;
    };
    for (const Case &c : {
             Case{{100, 50, 400, 300}, {360, 220}, {100, 50, 400, 300}},   // inside: unchanged
             Case{{800, 450, 400, 300}, {360, 220}, {600, 300, 400, 300}}, // past the corner: moved back
             Case{{-50, -20, 400, 300}, {360, 220}, {0, 0, 400, 300}},     // before it: moved in
             Case{{300, 200, 1400, 900}, {360, 220}, {0, 0, 1000, 600}},   // larger: the whole area
             Case{{300, 200, 400, 300}, {1200, 700}, {0, 0, 1200, 700}},   // minimum beyond the area
         }) {
        EXPECT_EQ(placeInside(c.window, c.minimum, area), c.placed) << c.window.x() << "," << c.window.y();
    }
    // With no size hints the floors apply; with 867x0 and 500x400 the result, 867x400, takes the
    // larger value in each dimension.
    EXPECT_EQ(childMinimum(QSize(0, 0), QSize()), QSize(ChildFloorWidth, ChildFloorHeight));
    EXPECT_EQ(childMinimum(QSize(867, 0), QSize(500, 400)), QSize(867, 400));
}

TEST(MdiPlacement, CascadeKeepsEveryWindowAtLeastItsMinimumAndInsideWhenItFits)
{
    const QRect area(0, 0, 1200, 650);
    // Every third window has the larger 700x420 minimum, so cascades of up to 20 windows must fit
    // mixed sizes.
    for (int n : {1, 3, 8, 20}) {
        QList<QSize> minimums;
        for (int i = 0; i < n; ++i)
            minimums << (i % 3 == 0 ? QSize(700, 420) : QSize(360, 220));
        const QList<QRect> r = cascadeRects(area, minimums, 28);
        ASSERT_EQ(r.size(), n);
        for (int i = 0; i < n; ++i) {
            SCOPED_TRACE(i);
            EXPECT_GE(r[i].width(), minimums[i].width());
            EXPECT_GE(r[i].height(), minimums[i].height());
            // Never a bare title bar: at least half the area.
            EXPECT_GE(r[i].width(), area.width() / 2);
            EXPECT_GE(r[i].height(), area.height() / 2);
            EXPECT_TRUE(area.contains(r[i])) << r[i].x() << "," << r[i].y() << " " << r[i].width() << "x" << r[i].height();
            // Consecutive windows step by 28,28, except where a window starts over at the area's
            // top-left corner.
            if (i > 0 && r[i].topLeft() != area.topLeft()) {
                EXPECT_EQ(r[i].topLeft() - r[i - 1].topLeft(), QPoint(28, 28));
            }
        }
    }
    EXPECT_TRUE(cascadeRects(area, {}, 28).isEmpty());
}

TEST(FrmMainLogic, TilesShareTheAreaExactly)
{
    // The odd height of 601 cannot be split evenly, so the exact-coverage check requires the
    // leftover pixel rows to be given to some tile.
    const QRect area(0, 0, 1000, 601);
    for (TileMode mode : {TileMode::SideBySide, TileMode::Stacked}) {
        for (int n : {1, 2, 3, 7}) {
            const QList<QRect> r = tileRects(area, n, mode);
            ASSERT_EQ(r.size(), n);
            int covered = 0;
            for (int i = 0; i < n; ++i) {
                covered += r[i].width() * r[i].height();
                for (int j = i + 1; j < n; ++j)
                    EXPECT_FALSE(r[i].intersects(r[j]));
                if (mode == TileMode::SideBySide)
                    EXPECT_EQ(r[i].height(), area.height());
                else
                    EXPECT_EQ(r[i].width(), area.width());
            }
            EXPECT_EQ(covered, area.width() * area.height());
        }
    }
    // Zero windows give no tiles.
    EXPECT_TRUE(tileRects(area, 0, TileMode::Stacked).isEmpty());
}
