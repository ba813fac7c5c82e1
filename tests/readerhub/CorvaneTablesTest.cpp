// The model and member tables, the section name and the serial-setting lists.
#include "CorvaneFixture.h"

using namespace ReaderHub;
using Terminals::DispatchError;

using CorvaneTables = CorvaneFixture;

namespace {

// Runs f and returns the number of the DispatchError it throws, or 0 when f returns normally;
// exceptions of any other type pass through to the test.
qint32 errorOf(const std::function<void()> &f)
{
    try {
        f();
    } catch (const DispatchError &e) {
        return e.number();
    }
    return 0;
}

// Flattens each entry to "id=str" so whole lists compare as string lists, e.g. {"1", "COM1"}
// becomes "1=COM1".
QStringList strs(const QList<TypeCBOValue> &l)
{
    QStringList out;
    for (const TypeCBOValue &v : l)
        out << v.id + QLatin1Char('=') + v.str;
    return out;
}

} // namespace

TEST_F(CorvaneTables, CorvaneModelTableLookups)
{
    struct Row {
        qint32 index, flag;
        const char *result;
    };
    // Each row is an index, a flag and the expected text; index 7 is past the six-entry table and
    // still answers empty here, while the counts test below shows the same index throwing once the
    // count is raised to 10.
    const Row rows[] = {{5, 1, "Lorn210B,Lorn220B,Lorn310B,Lorn320B"},
                        {1, 1, "Lorn200"},
                        {7, 1, ""},
                        {7, 0, ""},
                        {6, 0, "Lorn230"},
                        {0, 0, ""}, // entry 0 holds nothing
                        {2, 5, "Lorn210,Lorn220,Lorn310,Lorn320"}};
    for (const Row &r : rows) {
        // Copied into non-const locals, as every call in these tests passes named variables rather
        // than literals.
        qint32 index = r.index, flag = r.flag;
        EXPECT_EQ(c->GetOcxIndexVerString(index, flag), QString::fromLatin1(r.result)) << r.index << "," << r.flag;
    }
    EXPECT_EQ(c->GetOcxVerCount(), 6);

    QStringList models;
    qint32 one = 1;
    c->GetOcxVerString(models, one);
    // Seven entries for a count of 6: slot 0 is included and holds nothing, so the sixth model
    // sits at index 6.
    EXPECT_EQ(models.size(), 7);
    EXPECT_EQ(models.value(6), QStringLiteral("Lorn230"));

    // A host's id that does not read as a number is a type mismatch.
    QStringList ids{"", "1", "x"}, texts{"", "A", "B"};
    c->SetOcxVerString(ids, texts);
    qint32 two = 2;
    // Index 2 is the entry whose id is "x", so this lookup is the one that meets the non-numeric
    // id.
    EXPECT_EQ(errorOf([&] { c->GetOcxIndexVerString(two, one); }), DispatchError::TypeMismatch);
}

TEST_F(CorvaneTables, CorvaneModelTableCountsAndReplacement)
{
    // A larger count than the table: reading the list runs past it.
    qint32 ten = 10, one = 1;
    // The count becomes 10 while the table still holds 6 models, which sets up the out-of-range
    // reads below.
    EXPECT_EQ(c->SetOcxVerCount(ten), 0);
    QStringList out;
    // With flag 1 the list is filled entry by entry up to the count, so slots 1 to 6 are written
    // before index 7 fails.
    EXPECT_EQ(errorOf([&] { c->GetOcxVerString(out, one); }), DispatchError::SubscriptOutOfRange);
    EXPECT_EQ(out.value(6), QStringLiteral("Lorn230")); // written before the error
    qint32 seven = 7, zero = 0;
    EXPECT_EQ(errorOf([&] { c->GetOcxIndexVerString(seven, zero); }), DispatchError::SubscriptOutOfRange);

    qint32 big = 40000;
    // A refused count leaves the previous count of 10 in place, as the next check shows.
    EXPECT_EQ(errorOf([&] { c->SetOcxVerCount(big); }), DispatchError::Overflow);
    EXPECT_EQ(c->GetOcxVerCount(), 10);

    // Arrays whose upper bounds are 3 and 5 leave a table of 3.
    QStringList ids{"", "1", "2", "3"}, texts{"", "a", "b", "c", "d", "e"};
    c->SetOcxVerString(ids, texts);
    EXPECT_EQ(c->GetOcxVerCount(), 3);
    QStringList three;
    c->GetOcxVerString(three, one);
    // Texts are taken from index 1 up to the smaller bound, so "d" and "e" are dropped and slot 0
    // stays empty.
    EXPECT_EQ(three, (QStringList{"", "a", "b", "c"}));

    // Without flag 1 the host's array must already reach the count.
    QStringList shortList{"keep", "x"};
    // The host array has upper bound 1 and the count is 3: index 1 is written with "a", index 2
    // fails, and slot 0 keeps "keep".
    EXPECT_EQ(errorOf([&] { c->GetOcxVerString(shortList, zero); }), DispatchError::SubscriptOutOfRange);
    EXPECT_EQ(shortList, (QStringList{"keep", "a"}));

    QString text = QStringLiteral("new");
    qint32 index = 3, four = 4;
    // Index 3 is the last entry of the three-entry table; index 4 is refused with false rather
    // than an error.
    EXPECT_TRUE(c->SetOcxIndexVerString(text, index));
    EXPECT_FALSE(c->SetOcxIndexVerString(text, four));
    EXPECT_EQ(c->GetOcxIndexVerString(index, zero), QStringLiteral("new"));
}

TEST_F(CorvaneTables, CorvaneMemberTable)
{
    EXPECT_EQ(c->GetOcxMemberCount(), 12);
    qint32 one = 1, zero = 0;
    QStringList names;
    // Flag 1 fills 13 slots for a count of 12, slot 0 left empty.
    c->GetOcxMemberString(names, one);
    EXPECT_EQ(names, (QStringList{"", "Name", "No", "Type", "ConnMode", "CommPort", "BaudRate", "Parity", "StopBits", "IpAddr",
                                  "Port", "CommPassword", "ReadMark"}));

    // Flag 0 and an array with upper bound 5: members 1 to 5 replaced, the count stays 12.
    QStringList five{"ignored", "A", "B", "C", "D", "E"};
    // Slot 0 of the host array ("ignored") is never stored; only slots 1 to 5 overwrite members.
    c->SetOcxMemberString(five, zero);
    EXPECT_EQ(c->GetOcxMemberCount(), 12);
    qint32 i5 = 5, i6 = 6, i13 = 13;
    EXPECT_EQ(c->GetOcxIndexMemberString(i5), QStringLiteral("E"));
    EXPECT_EQ(c->GetOcxIndexMemberString(i6), QStringLiteral("BaudRate"));
    // An index past the member table answers an empty string instead of raising an error.
    EXPECT_EQ(c->GetOcxIndexMemberString(i13), QString());

    // Flag 1 resizes the table to the array.
    QStringList two{"", "X", "Y"};
    // Flag 1 takes the array's upper bound, 2, as the new count.
    c->SetOcxMemberString(two, one);
    EXPECT_EQ(c->GetOcxMemberCount(), 2);
    QString z = QStringLiteral("Z");
    qint32 i2 = 2, i3 = 3;
    EXPECT_TRUE(c->SetOcxIndexMemberString(z, i2));
    EXPECT_FALSE(c->SetOcxIndexMemberString(z, i3));
    EXPECT_EQ(c->GetOcxIndexMemberString(i2), QStringLiteral("Z"));

    // Flag 0 with an array longer than the table runs past it.
    QStringList longer{"", "1", "2", "3"};
    // The array has upper bound 3 while the table now holds 2, so the third member cannot be
    // written.
    EXPECT_EQ(errorOf([&] { c->SetOcxMemberString(longer, zero); }), DispatchError::SubscriptOutOfRange);

    QString section = QStringLiteral("Office_Terminals");
    c->SetOcxMemberTableSectionName(section);
    EXPECT_EQ(c->GetOcxMemberTableSectionName(), section);
}

TEST_F(CorvaneTables, CorvaneNewInstanceRestoresTheTables)
{
    QStringList ids{"", "9"}, texts{"", "Custom"};
    c->SetOcxVerString(ids, texts);
    QStringList names{"", "Only"};
    qint32 one = 1;
    c->SetOcxMemberString(names, one);
    QString section = QStringLiteral("Mine");
    c->SetOcxMemberTableSectionName(section);

    // Making a second control brings back the defaults that c reports, so the tables are shared
    // between instances rather than held per control.
    auto other = make();
    EXPECT_EQ(c->GetOcxVerCount(), 6);
    EXPECT_EQ(c->GetOcxMemberCount(), 12);
    EXPECT_EQ(c->GetOcxMemberTableSectionName(), QStringLiteral("Lorn_MachineConnInfo"));
    qint32 i6 = 6;
    EXPECT_EQ(c->GetOcxIndexVerString(i6, one), QStringLiteral("Lorn230"));
}

TEST_F(CorvaneTables, CorvaneBaudRatesFollowTheKindText)
{
    struct Row {
        const char *kindText; // nullptr: never assigned on the thread
        int size;
    };
    const QList<TypeCBOValue> host{{"h", "0"}, {"h", "1"}};
    for (const Row &r :
         {Row{nullptr, 2}, Row{"0", 6}, Row{"1", 4}, Row{"3", 4}, Row{"4", 6}, Row{"5", 6}, Row{"6", 2}, Row{"9", 2}}) {
        // Cleared before each row so a kind set by the previous row does not carry over.
        Corvane::resetSharedState();
        if (r.kindText)
            c->setUseingVer(QString::fromLatin1(r.kindText).toInt());
        QList<TypeCBOValue> list = host;
        // Kinds 0, 4 and 5 give six entries ending at 115200, kinds 1 and 3 give four ending at
        // 38400, and kinds 6, 9 or no kind leave the host's two entries untouched.
        c->EnumBaudRate(list);
        EXPECT_EQ(list.size(), r.size) << (r.kindText ? r.kindText : "empty");
        if (r.size == 2) {
            EXPECT_EQ(list, host);
        } else {
            EXPECT_EQ(list.at(0), host.at(0)); // entry 0 keeps what the host had
            EXPECT_EQ(list.at(3), (TypeCBOValue{"38400", "38400"}));
        }
        if (r.size == 6) {
            EXPECT_EQ(list.at(5), (TypeCBOValue{"115200", "115200"}));
        }
    }
}

TEST_F(CorvaneTables, CorvaneParityAndStopBitLists)
{
    QList<TypeCBOValue> parity{{"z", "zero"}, {"", "kept"}};
    // Entry 0 is left as it was, ids 0 to 2 are written into entries 1 to 3, and an existing text
    // such as "kept" stays while new entries get empty text.
    c->EnumParity(parity);
    EXPECT_EQ(strs(parity), (QStringList{"z=zero", "0=kept", "1=", "2="}));

    QStringList texts{"", "None", "Odd"}; // shorter than the list: the third keeps its text
    c->SetCommParityString(texts);
    QList<TypeCBOValue> again{{}, {}, {}, {"", "old"}};
    c->EnumParity(again);
    EXPECT_EQ(strs(again), (QStringList{"=", "0=None", "1=Odd", "2=old"}));

    QList<TypeCBOValue> stop;
    // Stop bits list ids 0 and 2 with texts "1" and "2"; there is no id 1.
    c->EnumStopBits(stop);
    EXPECT_EQ(strs(stop), (QStringList{"=", "0=1", "2=2"}));
}

// EnumComm lists the ports that open now, in ascending order; Initialize probes all 256 once.
TEST_F(CorvaneTables, CorvaneEnumCommListsTheFreePorts)
{
    EXPECT_EQ(ports->probes, 256);
    auto catalogue = std::make_shared<FakePorts>(QList<int>{1, 3});
    // The port catalogue is replaced after Initialize, so only what EnumComm itself probes lands
    // on the new fake.
    c->hooks().ports = catalogue;
    QList<TypeCBOValue> comm{{"keep", "me"}, {"x", "y"}};
    c->EnumComm(comm);
    // Entry 0 survives, the host's {"x", "y"} is overwritten, and only the ports that open, 1 and
    // 3, are listed.
    EXPECT_EQ(strs(comm), (QStringList{"keep=me", "1=COM1", "3=COM3"}));
    EXPECT_EQ(catalogue->probes, 256);

    c->hooks().ports = std::make_shared<FakePorts>();
    QList<TypeCBOValue> none;
    c->EnumComm(none);
    // With no port free, the list shrinks to entry 0 alone.
    EXPECT_EQ(none.size(), 1); // upper bound 0
}
