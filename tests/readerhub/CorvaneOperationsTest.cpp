// The terminal operations as the calls they make on each kind's control, kind 5's user cache and
// clean-up, and kind 6's walks by index.
#include "CorvaneFixture.h"

using namespace ReaderHub;
using Terminals::Argument;
using Terminals::Arguments;
using Terminals::DispatchError;
using Terminals::EnrollData;

using CorvaneOperations = CorvaneFixture;

namespace {

// Arguments for a member: the n-th int32 is n + 1, a Boolean True, a string "s", enrolment data
// a buffer; all passed by reference.
Arguments sampleArguments(const Slot &s)
{
    // Builds one argument per declared parameter of the slot, chosen by the parameter's type, so
    // that the expected traces can name each sample by its position. For example, a third
    // parameter of type int32 gets 3 and shows in a trace as "&3". Enrolment data appears in the
    // traces as "<data>".
    Arguments args;
    for (size_t i = 0; i < s.params.size(); ++i) {
        switch (s.params[i].type) {
        case ValueType::Bool:
            args << Argument::byReference(true);
            break;
        case ValueType::String:
            args << Argument::byReference(QStringLiteral("s"));
            break;
        case ValueType::EnrollData:
            args << Argument::byReference(QVariant::fromValue(EnrollData(512, 7)));
            break;
        default:
            // Int32 and any other type not matched above land here. The value is i + 1, so
            // position 0 gets 1, which keeps the trace numbers one-based.
            args << Argument::byReference(qint32(i + 1));
            break;
        }
    }
    return args;
}

// Spells out the by-reference form of consecutive sample ints; refs(3, 5) gives "&3,&4,&5". If
// from is greater than to, the result is an empty string.
QString refs(int from, int to)
{
    QStringList out;
    for (int i = from; i <= to; ++i)
        out << QStringLiteral("&%1").arg(i);
    return out.join(QLatin1Char(','));
}

// One operation's expected traces for each kind. A call is written as the called number and then
// its arguments: "&" marks by reference, a bare value marks by value, and "; " separates calls
// made one after another. A constant such as 0 or a quoted string stands where the kind passes
// something other than the sample.
struct MemberRow {
    const char *member;
    QString k12, k4, k5, k6; // the calls made on the kind's control; empty: none
};

// The 23 terminal operations, in interface order.
const QList<MemberRow> &memberRows()
{
    // Built once, on the first call, because refs() runs inside the initialiser. The rows show how
    // the kinds differ. Kind 5 passes some arguments by value and adds follow-up calls;
    // DeleteEnrollData, for example, goes on to probe backup 0 through 19. Kind 6 passes fewer
    // arguments, in another order.
    static const QList<MemberRow> rows = {
        {"GetEnrollData", "19(&1,&2,&3,&4,&5,&<data>,&8)", "1610809356(&1,&2,&3,&4,&5,&<data>,&8)", "19(1,2,3,4,&5,&<data>,&8)",
         "9(&1,&2,&4,&5,&\"s\",\"8\")"},
        {"SetEnrollData", "20(&1,&2,&3,&4,&5,&<data>,&8)", "1610809357(&1,&2,&3,&4,&5,&<data>,&8)", "20(1,2,3,4,5,&<data>,8)",
         "10(&1,&2,&4,&5,\"s\",\"8\")"},
        {"DeleteEnrollData", "4(&1,&2,&3,&4)", "1610809358(&1,&2,&3,&4)", "4(1,2,3,4); 19(1,2,3,0,&0,&<data>,&0)",
         "13(&1,&2,&4)"},
        {"ReadSuperLogData", "5(&1)", "", "5(1)", ""},
        {"GetSuperLogData", "23(" + refs(1, 13) + ")", "", "23(1," + refs(2, 13) + ")", ""},
        {"ReadGeneralLogData", "7(&1)", "1610809350(&1)", "7(1)", "14(&1,1)"},
        {"GetGeneralLogData", "22(&1," + refs(3, 11) + ")", "1610809351(&1," + refs(3, 11) + ")",
         "22(1,&3,&4,&5,&6,&0," + refs(7, 11) + "); get1", "15(&1,&2,&4,&<date>)"},
        {"ReadAllSLogData", "6(&1)", "", "6(&1)", ""},
        {"GetAllSLogData", "24(" + refs(1, 13) + ")", "", "24(" + refs(1, 13) + ")", ""},
        {"ReadAllGLogData", "8(&1)", "1610809352(&1)", "8(&1)", ""},
        {"GetAllGLogData", "25(" + refs(1, 10) + ")", "", "25(" + refs(1, 5) + ",&0," + refs(6, 10) + ")", ""},
        {"GetDeviceStatus", "11(&1,&2,&3)", "1610809359(&1,&2,&3)", "11(1,2,&3)", "7(&1,&0,&3)"},
        {"GetDeviceInfo", "12(&1,&2,&3)", "", "12(&1,&2,&3)", ""},
        {"SetDeviceInfo", "13(&1,&2,&3)", "", "13(&1,&2,&3)", ""},
        {"EnableUser", "9(&1,&2,&3,&4,&True)", "", "9(1,2,3,4,True)", ""},
        {"GetDeviceTime", "21(" + refs(1, 7) + ")", "1610809361(" + refs(1, 7) + ")", "21(" + refs(1, 7) + ")", ""},
        {"SetDeviceTime", "14(&1)", "1610809362(&1)", "14(1)", "4(&1,<date>)"},
        {"PowerOnAllDevice", "15()", "", "15()", ""},
        {"PowerOffDevice", "16(&1)", "", "16(&1)", ""},
        {"ModifyPrivilege", "17(" + refs(1, 5) + ")", "1610809360(" + refs(1, 5) + ")", "17(1,2,3,4,5)", ""},
        {"ReadAllUserID", "27(&1)", "1610809354(&1)", "27(1); 28(1,&0,&0,&0,&0,&0)", "1(&1)"},
        {"GetAllUserID", "28(" + refs(2, 7) + ")", "1610809355(" + refs(2, 7) + ")", "", "2(&1,&3,&6,&5)"},
        {"GetLastError", "18(&1)", "", "", ""},
    };
    return rows;
}

} // namespace

// Every terminal operation on every kind: the number called, the arguments passed and which of
// them by reference; a kind without an entry makes no call and answers False.
TEST_F(CorvaneOperations, CorvaneOperationsForwardByKind)
{
    // Pins the table to the 23 operations, so adding or dropping a row shows up here before the
    // loop runs.
    ASSERT_EQ(memberRows().size(), 23);
    // Kinds 1 and 2 share the k12 column. Kind 3 is tested on its own below.
    for (int kind : {1, 2, 4, 5, 6}) {
        // Resets before each kind, so that the placeholder count and the user cache held for kind
        // 5 start fresh. Then a new control is built and the kind is set.
        Corvane::resetSharedState();
        c = make();
        useKind(kind);
        // With 28 answering False, kind 5's ReadAllUserID stops after its first 28 call, which
        // matches the expected "27(1); 28(...)". The cache stays empty, so GetAllUserID on kind 5
        // makes no terminal call.
        fake(5).answerWith(28, false); // kind 5's user list is empty
        CorvaneDispatch d(*c);
        for (const MemberRow &row : memberRows()) {
            SCOPED_TRACE(QStringLiteral("kind %1 %2").arg(kind).arg(QLatin1String(row.member)).toStdString());
            // The name gives the number, and the number with SlotKind::Method gives the parameter
            // list that decides the sample arguments.
            const qint32 dispid = CorvaneDispatch::dispidOf(QLatin1String(row.member));
            const Slot *slot = Slots::find(dispid, SlotKind::Method);
            ASSERT_NE(slot, nullptr);
            Arguments args = sampleArguments(*slot);
            // Goes through the dispatch surface rather than calling the method directly, so that
            // by-reference handling is part of what the traces check.
            const DispatchResult r = d.invoke(dispid, SlotKind::Method, args);
            ASSERT_TRUE(r.ok()) << r.error->toString().toStdString();
            // Picks the column that matches the kind: k12 for 1 and 2, k4 for 4, k5 for 5, and k6
            // for anything else, which here is only 6.
            const QString expected = kind <= 2 ? row.k12 : kind == 4 ? row.k4 : kind == 5 ? row.k5 : row.k6;
            // The traces of all fakes are compared together. A call that reaches another kind's
            // control would show up with that kind's prefix and fail the check.
            EXPECT_EQ(fakes.traces(),
                      expected.isEmpty() ? QStringList() : QStringList{QStringLiteral("%1: %2").arg(kind).arg(expected)});
            // An operation that the kind does not forward must still answer, and its answer must
            // be False.
            if (expected.isEmpty() && r.value.isValid()) {
                EXPECT_FALSE(r.value.toBool());
            }
            // Clearing after each row makes every row's comparison see only its own calls.
            fakes.clearTraces();
        }
        // Of kind 5's empty entries, only GetLastError goes to the placeholder; GetAllUserID reads
        // the cache instead. The other kinds answer False for their empty entries without the
        // placeholder.
        EXPECT_EQ(placeholders, kind == 5 ? 1 : 0); // kind 5's GetLastError shows the placeholder
    }
}

// Kind 3 has no implementation of any operation: each shows the placeholder and answers False.
TEST_F(CorvaneOperations, CorvaneKindThreeShowsThePlaceholderInEveryOperation)
{
    // This control is given only to kind 3's public variable and keeps its own trace. That trace
    // proves that kind 3 never forwards, even when a control is present.
    auto k3 = std::make_shared<FakeControl>(QStringLiteral("FK303IDLib.FK303ID"));
    c->m_FPKeeper3 = k3;
    useKind(3);
    CorvaneDispatch d(*c);
    for (const MemberRow &row : memberRows()) {
        const qint32 dispid = CorvaneDispatch::dispidOf(QLatin1String(row.member));
        Arguments args = sampleArguments(*Slots::find(dispid, SlotKind::Method));
        // The count is taken before each call, to show that exactly one placeholder belongs to
        // each operation.
        const int before = placeholders;
        const DispatchResult r = d.invoke(dispid, SlotKind::Method, args);
        ASSERT_TRUE(r.ok()) << row.member;
        EXPECT_EQ(placeholders, before + 1) << row.member;
        if (r.value.isValid()) {
            EXPECT_FALSE(r.value.toBool()) << row.member;
        }
    }
    // Neither the fixture's fakes nor kind 3's own control saw a single call.
    EXPECT_TRUE(fakes.traces().isEmpty());
    EXPECT_TRUE(k3->trace.isEmpty());
}

namespace {

// Kind 5's terminal for the cache: users in order, each with templates and maybe a password.
struct Kind5User {
    // The enrolment number that 28 reports for this user.
    qint32 number;
    // Backup numbers below 10 for which 19 answers with data.
    QList<qint32> templates;
    qint32 password; // 0: none
};

// Scripts the three calls that kind 5's user read makes: 27 restarts, 28 gives the next user, and
// 19 probes a single backup. The 27 and 28 closures share `next`, so each new read starts again at
// the first user.
void scriptUsers(FakeControl &f, QList<Kind5User> users)
{
    auto next = std::make_shared<int>(0);
    f.script["27"] = [next](Arguments &) {
        *next = 0;
        return QVariant(true);
    };
    // Fills the by-reference outputs of one user. Index 1 is the enrolment number. For user 101,
    // index 4 is 14, which the cache test expects as the first entry's privilege.
    f.script["28"] = [users, next](Arguments &a) {
        // Answering False after the last user is what ends the read.
        if (*next >= users.size())
            return QVariant(false);
        const Kind5User &u = users.at((*next)++);
        a[1].value = u.number;
        a[2].value = qint32(1);
        a[3].value = qint32(0);
        a[4].value = qint32(u.number == 101 ? 14 : 0);
        a[5].value = qint32(1);
        return QVariant(true);
    };
    // Answers a probe for the number at index 1 and the backup at index 3. A template backup
    // writes data at index 5 that carries the user number, so probing 101 with backup 1 gives data
    // with value 101. Backup 10 writes the password at index 6. Any other probe answers False.
    f.script["19"] = [users](Arguments &a) {
        const qint32 number = a[1].value.toInt(), b = a[3].value.toInt();
        for (const Kind5User &u : users) {
            if (u.number != number)
                continue;
            if (b < 10 && u.templates.contains(b)) {
                a[5].value = QVariant::fromValue(EnrollData(512, number));
                return QVariant(true);
            }
            if (b == 10 && u.password != 0) {
                a[6].value = u.password;
                return QVariant(true);
            }
        }
        return QVariant(false);
    };
}

// The outputs that one GetAllUserID step writes: enrolment number, backup number and privilege.
struct Walked {
    qint32 enroll, backup, privilege;
};

// Steps through GetAllUserID until it answers False, and records each step. The guard caps the
// walk at 100 steps. endedWithFalse is set only when a False answer ended the walk, not when the
// cap did.
QList<Walked> walk(Corvane &c, bool *endedWithFalse = nullptr)
{
    QList<Walked> out;
    for (int guard = 0; guard < 100; ++guard) {
        // m = 1 is the machine number. id and m are expected to come back unchanged.
        qint32 id = 0, m = 1, e = 0, em = 0, b = 0, p = 0, en = 0;
        if (!c.GetAllUserID(id, m, e, em, b, p, en)) {
            if (endedWithFalse)
                *endedWithFalse = true;
            return out;
        }
        EXPECT_EQ(id, 0); // left untouched
        EXPECT_EQ(m, 1);
        out << Walked{e, b, p};
    }
    return out;
}

// Reduces each step to "enroll/backup", so whole walks compare as lists.
QStringList text(const QList<Walked> &w)
{
    QStringList out;
    for (const Walked &x : w)
        out << QStringLiteral("%1/%2").arg(x.enroll).arg(x.backup);
    return out;
}

} // namespace

// User 101 has templates 0 and 1 and a password, so it gives three entries; 102 has only a
// password and gives one; 103 gives none. That makes four entries: 101/0, 101/1, 101/10 and
// 102/10.
TEST_F(CorvaneOperations, CorvaneKindFiveCacheHoldsTemplatesAndPasswordsAndDeletesTheEmpty)
{
    useKind(5);
    scriptUsers(fake(5), {{101, {0, 1}, 4321}, {102, {}, 99}, {103, {}, 0}});
    qint32 m = 1;
    EXPECT_TRUE(c->ReadAllUserID(m));
    const QList<Corvane::CachedUser> cache = Corvane::userCache();
    ASSERT_EQ(cache.size(), 4);
    // Template entries carry -1 as their password. Only the backup-10 entry holds the real one,
    // 4321.
    EXPECT_EQ(cache[0].password, -1);
    EXPECT_EQ(cache[2].password, 4321);
    EXPECT_EQ(cache[0].privilege, 14);
    EXPECT_EQ(cache[1].enrollData.value(0), 101);
    // User 103 answered no probe, so the read deleted it with backup 0. User 102 still had its
    // password and was kept.
    EXPECT_TRUE(fake(5).trace.contains(QStringLiteral("4(1,103,1,0)"))); // user 103 had nothing: deleted
    EXPECT_FALSE(fake(5).trace.contains(QStringLiteral("4(1,102,1,0)")));

    fakes.clearTraces();
    bool ended = false;
    // The walk yields the entries in cache order and then answers False.
    EXPECT_EQ(text(walk(*c, &ended)), (QStringList{"101/0", "101/1", "101/10", "102/10"}));
    EXPECT_TRUE(ended);
    EXPECT_TRUE(fake(5).trace.isEmpty()); // the walk never calls the terminal
    // Reaching the end empties the shared cache, so a second walk answers False at once.
    EXPECT_TRUE(Corvane::userCache().isEmpty());
    EXPECT_TRUE(walk(*c).isEmpty()); // the emptied cache: False again
}

TEST_F(CorvaneOperations, CorvaneKindFiveFailedReadKeepsTheCache)
{
    useKind(5);
    scriptUsers(fake(5), {{101, {0}, 0}, {102, {}, 5}});
    qint32 m = 1;
    ASSERT_TRUE(c->ReadAllUserID(m));
    // The second read fails at its first call, 27.
    fake(5).answerWith(27, false);
    EXPECT_FALSE(c->ReadAllUserID(m));
    // The two entries from the first read, 101/0 and 102/10, are still there and can still be
    // walked.
    EXPECT_EQ(Corvane::userCache().size(), 2);
    EXPECT_EQ(text(walk(*c)), (QStringList{"101/0", "102/10"}));
}

TEST_F(CorvaneOperations, CorvaneKindFiveWalkWithoutACacheIsOutOfRange)
{
    useKind(5);
    CorvaneDispatch d(*c);
    Arguments args;
    // Seven by-reference int32 values, one for each of GetAllUserID's parameters.
    for (int i = 0; i < 7; ++i)
        args << Argument::byReference(qint32(0));
    const DispatchResult r = d.invoke(CorvaneDispatch::dispidOf("GetAllUserID"), SlotKind::Method, args);
    ASSERT_FALSE(r.ok());
    // With no read before it, the walk fails with a dispatch error numbered 9 instead of giving a
    // result.
    EXPECT_EQ(r.error->number(), 9);
}

TEST_F(CorvaneOperations, CorvaneKindFiveTwoInstancesWalkOneCache)
{
    useKind(5);
    // The entries are 101/0, 101/1 and 102/3.
    scriptUsers(fake(5), {{101, {0, 1}, 0}, {102, {3}, 0}});
    auto other = make(); // resets the stored kind, not the kind text
    qint32 m = 1;
    ASSERT_TRUE(c->ReadAllUserID(m));
    qint32 id = 0, e = 0, em = 0, b = 0, p = 0, en = 0;
    // c takes the first entry and moves its own position to 1.
    ASSERT_TRUE(c->GetAllUserID(id, m, e, em, b, p, en));
    EXPECT_EQ(e, 101);
    // other starts at its own position 0, so it also sees 101.
    ASSERT_TRUE(other->GetAllUserID(id, m, e, em, b, p, en));
    EXPECT_EQ(e, 101); // its own position, over the same entries
    ASSERT_TRUE(other->GetAllUserID(id, m, e, em, b, p, en));
    // other's third step reaches 102/3.
    ASSERT_TRUE(other->GetAllUserID(id, m, e, em, b, p, en));
    EXPECT_EQ(e, 102);
    // other's fourth step runs past the end. That empties the shared cache, so c fails next even
    // though its position was only 1.
    EXPECT_FALSE(other->GetAllUserID(id, m, e, em, b, p, en)); // the end: the cache is emptied for both
    EXPECT_FALSE(c->GetAllUserID(id, m, e, em, b, p, en));
    // c's failed step also puts its position back to 0.
    EXPECT_EQ(c->walkPosition(), 0);
}

TEST_F(CorvaneOperations, CorvaneKindFiveCacheOverflowsAt32768Entries)
{
    useKind(5);
    // Tracing is switched off to avoid recording tens of thousands of calls.
    fake(5).tracing = false;
    auto next = std::make_shared<int>(0);
    // Users are numbered 1 up to 3300 and answer True; 28 would answer False after that.
    fake(5).script["28"] = [next](Arguments &a) {
        a[1].value = qint32(++*next);
        return QVariant(*next <= 3300);
    };
    // Ten templates per user: the 3277th user brings the 32768th entry.
    fake(5).script["19"] = [](Arguments &a) { return QVariant(a[3].value.toInt() < 10); };
    qint32 m = 1;
    try {
        c->ReadAllUserID(m);
        ADD_FAILURE() << "no overflow";
    } catch (const DispatchError &e) {
        EXPECT_EQ(e.number(), 6);
    }
    // 3276 users fill 32760 entries, and user 3277 adds seven more before its eighth overflows.
    // The 32767 entries that fit stay in the cache.
    EXPECT_EQ(Corvane::userCache().size(), 32767); // what was appended stays
    // The read stops inside user 3277, so no later user is asked for.
    EXPECT_EQ(*next, 3277);
}

TEST_F(CorvaneOperations, CorvaneKindFiveDeleteRemovesUsersLeftWithNothing)
{
    struct Row {
        const char *what;
        bool deleted;       // the terminal's answer to the deletion
        QList<qint32> left; // backup numbers that still answer (10 with password 1234)
        bool removed;       // the user was deleted as a whole
    };
    const Row rows[] = {
        {"last template gone", true, {}, true},
        {"a template left", true, {3}, false},
        {"the password left", true, {10}, false},
        {"the deletion failed", false, {}, false},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.what);
        useKind(5);
        // The answer that the terminal gives to the requested deletion, call 4.
        fake(5).answerWith(4, r.deleted);
        const QList<qint32> left = r.left;
        // Only the listed backups answer a probe. Backup 10 gives password 1234; the others give
        // -1.
        fake(5).script["19"] = [left](Arguments &a) {
            const qint32 b = a[3].value.toInt();
            if (!left.contains(b))
                return QVariant(false);
            a[6].value = qint32(b == 10 ? 1234 : -1);
            return QVariant(true);
        };
        qint32 m = 1, e = 101, em = 1, b = 2;
        // The operation's result is the terminal's answer to the deletion itself.
        EXPECT_EQ(c->DeleteEnrollData(m, e, em, b), r.deleted);
        // The user is removed as a whole with backup 0 only when the deletion succeeded and no
        // probe answered.
        EXPECT_EQ(fake(5).trace.contains(QStringLiteral("4(1,101,1,0)")), r.removed);
        // The first call is always the requested deletion of backup 2.
        EXPECT_EQ(fake(5).trace.first(), QStringLiteral("4(1,101,1,2)"));
        // Clears the probe script, so the next row starts without it.
        fake(5).script.clear();
    }
}

TEST_F(CorvaneOperations, CorvaneKindFiveGeneralLogClearsAfterTheLastRecordWithTheReadMark)
{
    struct Row {
        bool readMark;
        bool record;
        bool cleared;
    };
    // The four combinations of read mark and record. Only a set read mark together with no further
    // record clears the log through 36.
    for (const Row &r : {Row{true, false, true}, Row{false, false, false}, Row{true, true, false}, Row{false, true, false}}) {
        useKind(5);
        // Property 1 of kind 5's control carries the read mark here.
        fake(5).properties[1] = r.readMark;
        fake(5).answerWith(22, r.record);
        qint32 m = 1, id = 5, t = 0, e = 0, em = 0, v = 0, y = 0, mo = 0, d = 0, h = 0, mi = 0;
        EXPECT_EQ(c->GetGeneralLogData(m, id, t, e, em, v, y, mo, d, h, mi), r.record);
        EXPECT_EQ(fake(5).trace.contains(QStringLiteral("36(1)")), r.cleared) << r.readMark << r.record;
        // The log index passed in comes back unchanged.
        EXPECT_EQ(id, 5);
    }
}

// Kind 6 walks by index: the record count of the last read bounds both walks.
TEST_F(CorvaneOperations, CorvaneKindSixWalksByIndexWithinTheLastCount)
{
    useKind(6);
    QMetaType constantType;
    // Answers three records and captures the type of the second argument. That argument is the
    // constant written as "1" in kind 6's trace.
    fake(6).script["14"] = [&constantType](Arguments &a) {
        constantType = a[1].value.metaType();
        return QVariant(qint32(3)); // three log records
    };
    fake(6).answerWith(1, qint32(2)); // two users
    // Index 1 is the record index. Record 2 gets enrolment number 0; any other record gets 500
    // plus its index. Every record gets the same date at index 3.
    fake(6).script["15"] = [](Arguments &a) {
        a[2].value = a[1].value.toInt() == 2 ? qint32(0) : qint32(500 + a[1].value.toInt());
        a[3].value = QDateTime(QDate(2024, 6, 20), QTime(17, 5));
        return QVariant(true);
    };
    qint32 m = 1;
    ASSERT_TRUE(c->ReadGeneralLogData(m));
    EXPECT_EQ(constantType, QMetaType::fromType<qint16>()) << "the constant 1 is a 16-bit integer";
    struct Row {
        qint32 id;
        bool result;
    };
    // Record 2 fails because its enrolment number is 0, and record 4 fails because it lies past
    // the count of 3.
    for (const Row &r : {Row{1, true}, Row{2, false} /* enroll number 0 */, Row{3, true}, Row{4, false} /* past the count */}) {
        qint32 id = r.id, t = -1, e = 0, em = -1, v = -1, y = 0, mo = 0, d = 0, h = 0, mi = 0;
        EXPECT_EQ(c->GetGeneralLogData(m, id, t, e, em, v, y, mo, d, h, mi), r.result) << r.id;
        if (r.result) {
            EXPECT_EQ(e, 500 + r.id);
            EXPECT_EQ(QList<qint32>({y, mo, d, h, mi}), QList<qint32>({2024, 6, 20, 17, 5}));
            EXPECT_EQ(QList<qint32>({t, em, v}), QList<qint32>({-1, -1, -1})); // left untouched
        }
    }
    // ReadAllUserID replaces the bound: record 3 is now past it.
    ASSERT_TRUE(c->ReadAllUserID(m));
    qint32 id = 3, t = 0, e = 0, em = 0, v = 0, y = 0, mo = 0, d = 0, h = 0, mi = 0;
    EXPECT_FALSE(c->GetGeneralLogData(m, id, t, e, em, v, y, mo, d, h, mi));
    qint32 uid = 3, p = 0, b = 0, en = 0;
    EXPECT_FALSE(c->GetAllUserID(uid, m, e, em, b, p, en));
    uid = 2;
    EXPECT_TRUE(c->GetAllUserID(uid, m, e, em, b, p, en));
}

TEST_F(CorvaneOperations, CorvaneKindSixStatusCodes)
{
    useKind(6);
    // Kind 6 turns statuses 7 to 11 into the codes 1, 2, 3, 4 and 6. Any other status, such as 12
    // or 1, becomes 0. The code is passed as the second argument.
    const std::pair<qint32, int> rows[] = {{7, 1}, {8, 2}, {9, 3}, {10, 4}, {11, 6}, {12, 0}, {1, 0}};
    for (const auto &[status, code] : rows) {
        fakes.clearTraces();
        qint32 m = 1, s = status, v = 0;
        // The result is not checked; only the call's arguments matter here.
        c->GetDeviceStatus(m, s, v);
        EXPECT_EQ(fake(6).trace, QStringList{QStringLiteral("7(&1,&%1,&0)").arg(code)}) << status;
        // The caller's status stays as it was, even though the call received the code in its
        // place.
        EXPECT_EQ(s, status);
    }
}

// By-reference arguments come back from the dispatch surface; by-value ones do not, also when
// the member ends with an error.
TEST_F(CorvaneOperations, CorvaneDispatchWritesBackByReferenceArgumentsOnly)
{
    useKind(1);
    // Writes 2000 + i to positions 1 to 6.
    fake(1).script["21"] = [](Arguments &a) {
        for (int i = 1; i < 7; ++i)
            a[i].value = qint32(2000 + i);
        return QVariant(true);
    };
    CorvaneDispatch d(*c);
    Arguments args;
    for (int i = 0; i < 7; ++i)
        args << (i % 2 ? Argument::byReference(qint32(0)) : Argument::byValue(qint32(0)));
    DispatchResult r = d.invoke(CorvaneDispatch::dispidOf("GetDeviceTime"), SlotKind::Method, args);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.value, QVariant(true));
    QList<int> got;
    for (const Argument &a : args)
        got << a.value.toInt();
    // Only the odd, by-reference positions show the written values.
    EXPECT_EQ(got, (QList<int>{0, 2001, 0, 2003, 0, 2005, 0}));

    // After an error: what was written before it stays.
    fake(1).script["21"] = [](Arguments &a) -> QVariant {
        a[1].value = qint32(1999);
        a[2].value = qint32(7);
        // The write to position 1 happens before the throw, and so does the write to position 2.
        throw DispatchError(5, QStringLiteral("Invalid procedure call or argument"));
    };
    Arguments again;
    for (int i = 0; i < 7; ++i)
        again << (i == 2 ? Argument::byValue(qint32(0)) : Argument::byReference(qint32(0)));
    r = d.invoke(CorvaneDispatch::dispidOf("GetDeviceTime"), SlotKind::Method, again);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error->number(), 5);
    EXPECT_EQ(r.error->text(), QStringLiteral("Invalid procedure call or argument"));
    // Position 1 keeps 1999 despite the error, while position 2 stays 0 because it was passed by
    // value.
    EXPECT_EQ(again[1].value.toInt(), 1999);
    EXPECT_EQ(again[2].value.toInt(), 0);
}

TEST(CorvaneSurface, EveryNameResolvesToItsNumberAndSlot)
{
    // There are 74 slots but only 64 distinct names, because the property slots for get, put and
    // put-by-reference share their member's name.
    EXPECT_EQ(Slots::all().size(), 74u);
    QSet<QString> names;
    for (const Slot &s : Slots::all()) {
        names.insert(QLatin1String(s.name));
        EXPECT_EQ(CorvaneDispatch::dispidOf(QLatin1String(s.name)), s.dispid) << s.name;
        // The lowercase form resolves to the same number, so name lookup ignores case.
        EXPECT_EQ(CorvaneDispatch::dispidOf(QString::fromLatin1(s.name).toLower()), s.dispid) << s.name;
        // find returns the very same table entry, not a copy.
        EXPECT_EQ(Slots::find(s.dispid, s.kind), &s) << s.name;
    }
    EXPECT_EQ(names.size(), 64);
    // A sample fixed by the interface.
    const std::pair<const char *, qint32> fixed[] = {{"m_FPKeeper1", 0x40030000},         {"m_MachineNo", 0x40030006},
                                                     {"UseingVer", 0x68030002},           {"CommPort", 0x68030000},
                                                     {"EnableDevice", 0x6003000D},        {"GetAllUserID", 0x60030023},
                                                     {"SetCommParityString", 0x60030037}, {"SetComPort_BandRate", 0x6003003D}};
    for (const auto &[name, dispid] : fixed)
        EXPECT_EQ(CorvaneDispatch::dispidOf(QLatin1String(name)), dispid) << name;
    EXPECT_EQ(Slots::find(0x40030002, SlotKind::PropertyPutRef)->params.at(0).type, ValueType::Object);
    EXPECT_EQ(Slots::find(0x40030006, SlotKind::PropertyPut)->params.at(0).type, ValueType::Int32);
    // An unknown name gives -1.
    EXPECT_EQ(CorvaneDispatch::dispidOf("NoSuchMember"), -1);
}

TEST_F(CorvaneOperations, CorvaneDispatchErrorsForUnknownMembersAndBadArguments)
{
    CorvaneDispatch d(*c);
    Arguments none;
    EXPECT_EQ(d.invoke(0x60030099, SlotKind::Method, none).error->number(), DispatchError::MemberNotFound);
    EXPECT_EQ(d.invoke("NoSuchMember", SlotKind::Method, none).error->number(), DispatchError::MemberNotFound);
    // An existing number asked for with the wrong slot kind is also not found.
    EXPECT_EQ(d.invoke(0x60030025, SlotKind::PropertyGet, none).error->number(), DispatchError::MemberNotFound);
    // EnableDevice with no arguments gives a count error, not a type error.
    EXPECT_EQ(d.invoke(0x6003000D, SlotKind::Method, none).error->number(), DispatchError::BadArgumentCount);
    Arguments text{Argument::byReference(QStringLiteral("five"))};
    // "five" cannot become the int that the slot expects.
    EXPECT_EQ(d.invoke(0x60030006, SlotKind::Method, text).error->number(), DispatchError::TypeMismatch);
    Arguments number{Argument::byReference(QStringLiteral("5"))};
    // "5" converts to an int, so the call goes through and answers 3.
    EXPECT_EQ(d.invoke(0x60030006, SlotKind::Method, number).value, QVariant(qint32(3)));

    // The public variables through the surface.
    auto k3 = std::make_shared<FakeControl>(QStringLiteral("FK303IDLib.FK303ID"));
    // Passing the control by value through PropertyPutRef sets m_FPKeeper3, as the next check
    // shows.
    Arguments put{Argument::byValue(QVariant::fromValue(Terminals::ControlPtr(k3)))};
    ASSERT_TRUE(d.invoke(0x40030002, SlotKind::PropertyPutRef, put).ok());
    EXPECT_EQ(c->m_FPKeeper3.get(), k3.get());
    EXPECT_EQ(d.invoke(0x40030002, SlotKind::PropertyGet, none).value.value<Terminals::ControlPtr>().get(), k3.get());
    Arguments machine{Argument::byValue(qint32(9))};
    ASSERT_TRUE(d.invoke(0x40030006, SlotKind::PropertyPut, machine).ok());
    EXPECT_EQ(c->m_MachineNo, 9);
    // An empty QVariant through the same put-by-reference clears the variable to nullptr.
    Arguments nothing{Argument::byValue(QVariant())};
    ASSERT_TRUE(d.invoke(0x40030002, SlotKind::PropertyPutRef, nothing).ok());
    EXPECT_EQ(c->m_FPKeeper3, nullptr);
}
