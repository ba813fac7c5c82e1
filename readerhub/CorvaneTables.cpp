// The model and member tables with their section name, and the serial-setting lists a host fills
// its settings dialogs from. Arrays are the host's, used from index 1; index 0 is never written.
#include "Corvane.h"
#include "CorvaneShared.h"

#include <limits>

namespace ReaderHub {

using namespace Terminals;
using Detail::shared;

namespace {

// A count kept as a 16-bit integer: a value outside its range overflows.
qint16 toCount(qint64 value)
{
    // The range is checked before the narrowing cast: a count of 40000 throws overflow and leaves
    // the stored count as it was, while -5 passes and is stored.
    if (value < std::numeric_limits<qint16>::min() || value > std::numeric_limits<qint16>::max())
        throw DispatchError::overflow();
    return qint16(value);
}

// The upper bound of a host's array (-1 when it has no element).
template <typename List> qint64 upperBound(const List &list)
{
    return qint64(list.size()) - 1;
}

// Resizes to indexes 0 to `upper`, keeping the elements; below 0 is out of range.
template <typename List> void redimPreserve(List &list, qint64 upper)
{
    // An empty host array gives an upper bound of -1, which throws here; an upper bound of 3 gives
    // four elements, indexes 0 to 3, and keeps the old ones.
    if (upper < 0)
        throw DispatchError::subscriptOutOfRange();
    list.resize(upper + 1);
}

// Bounds-checked access: when a count is larger than the real list or an index is negative, this
// throws subscript out of range instead of reading past the end.
template <typename List> auto &at(List &list, qint64 index)
{
    if (index < 0 || index >= list.size())
        throw DispatchError::subscriptOutOfRange();
    return list[index];
}

} // namespace

// --- Model table ------------------------------------------------------------------------------

qint32 Corvane::GetOcxVerCount()
{
    return shared().modelCount;
}

qint32 Corvane::SetOcxVerCount(qint32 &NewOcxVerCount)
{
    // Only the count changes. The models list keeps its size, so a count larger than the list
    // makes GetOcxVerString throw once its loop passes the end.
    shared().modelCount = toCount(NewOcxVerCount);
    return 0;
}

void Corvane::GetOcxVerString(QStringList &OcxVerString, qint32 &lngFlag)
{
    Detail::SharedState &s = shared();
    // With flag 1 the host array is first resized to the count. With any other flag it must
    // already reach index modelCount, or at throws.
    if (lngFlag == 1)
        redimPreserve(OcxVerString, s.modelCount);
    for (qint64 i = 1; i <= s.modelCount; ++i)
        at(OcxVerString, i) = at(s.models, i).str;
}

QString Corvane::GetOcxIndexVerString(qint32 &index, qint32 &lngFlag)
{
    Detail::SharedState &s = shared();
    // A non-zero flag treats index as an id: the first entry whose id converts to that integer
    // gives its text, and no match gives an empty text. A zero flag treats index as a position.
    if (lngFlag != 0) {
        for (qint64 i = 1; i <= s.modelCount; ++i) {
            const TypeCBOValue &entry = at(s.models, i);
            if (Variant::toInt32(entry.id) == index)
                return entry.str;
        }
        return QString();
    }
    // An index above the count gives an empty text without a lookup, but a negative index still
    // reaches at and throws.
    if (index > s.modelCount)
        return QString();
    return at(s.models, index).str;
}

void Corvane::SetOcxVerString(QStringList &OcxVerId, QStringList &OcxVerString)
{
    Detail::SharedState &s = shared();
    // The shorter array decides: ids up to index 5 and texts up to index 3 store 3 entries. Two
    // empty arrays give -1, and redimPreserve throws after the count has already been set.
    const qint64 n = std::min(upperBound(OcxVerId), upperBound(OcxVerString));
    s.modelCount = toCount(n);
    redimPreserve(s.models, n);
    for (qint64 i = 1; i <= n; ++i)
        s.models[i] = {OcxVerId.at(i), OcxVerString.at(i)};
}

bool Corvane::SetOcxIndexVerString(QString &OcxVerString, qint32 &index)
{
    Detail::SharedState &s = shared();
    if (index > s.modelCount)
        return false;
    at(s.models, index).str = OcxVerString;
    return true;
}

// --- Member table -------------------------------------------------------------------------------

qint32 Corvane::GetOcxMemberCount()
{
    return shared().memberCount;
}

qint32 Corvane::SetOcxMemberCount(qint32 &NewOcxMemberCount)
{
    shared().memberCount = toCount(NewOcxMemberCount);
    return 0;
}

void Corvane::GetOcxMemberString(QStringList &OcxMemberString, qint32 &lngFlag)
{
    Detail::SharedState &s = shared();
    if (lngFlag == 1)
        redimPreserve(OcxMemberString, s.memberCount);
    for (qint64 i = 1; i <= s.memberCount; ++i)
        at(OcxMemberString, i) = at(s.members, i);
}

QString Corvane::GetOcxIndexMemberString(qint32 &index)
{
    Detail::SharedState &s = shared();
    if (index > s.memberCount)
        return QString();
    return at(s.members, index);
}

void Corvane::SetOcxMemberString(QStringList &OcxMemberString, qint32 &lngFlag)
{
    Detail::SharedState &s = shared();
    const qint64 u = upperBound(OcxMemberString);
    // Only flag 1 resets the count and resizes the shared list to match the host array. Otherwise
    // the texts overwrite existing entries, and a host array longer than the list makes at throw.
    if (lngFlag == 1) {
        s.memberCount = toCount(u);
        redimPreserve(s.members, u);
    }
    for (qint64 i = 1; i <= u; ++i)
        at(s.members, i) = OcxMemberString.at(i);
}

bool Corvane::SetOcxIndexMemberString(QString &OcxMemberString, qint32 &index)
{
    Detail::SharedState &s = shared();
    if (index > s.memberCount)
        return false;
    at(s.members, index) = OcxMemberString;
    return true;
}

QString Corvane::GetOcxMemberTableSectionName()
{
    return shared().sectionName;
}

void Corvane::SetOcxMemberTableSectionName(QString &str)
{
    shared().sectionName = str;
}

// --- Serial-setting lists -----------------------------------------------------------------------

void Corvane::EnumComm(QList<TypeCBOValue> &Comm)
{
    redimPreserve(Comm, 0);
    qint16 found = 0;
    // Each port the catalogue can open adds one entry: with ports 1 and 3 present, entry 1 is
    // {"1","COM1"} and entry 2 is {"3","COM3"}.
    for (int n = 1; n <= 256; ++n) {
        if (!d->m_hooks.ports->probe(n))
            continue;
        found = toCount(qint64(found) + 1);
        redimPreserve(Comm, found);
        Comm[found] = {QString::number(n), QStringLiteral("COM") + QString::number(n)};
    }
}

void Corvane::EnumBaudRate(QList<TypeCBOValue> &BaudRate)
{
    static const QStringList Rates = {QStringLiteral("9600"), QStringLiteral("19200"), QStringLiteral("38400"),
                                      QStringLiteral("57600"), QStringLiteral("115200")};
    const QString &kind = shared().kindText;
    qint64 upper = 0;
    // Kinds 1 to 3 list the first three rates, 9600 to 38400; kinds 0, 4 and 5 list all five.
    if (kind == QLatin1String("1") || kind == QLatin1String("2") || kind == QLatin1String("3"))
        upper = 3;
    else if (kind == QLatin1String("0") || kind == QLatin1String("4") || kind == QLatin1String("5"))
        upper = 5;
    else
        return; // "6", the empty text and any other kind leave the host's array as it was
    redimPreserve(BaudRate, upper);
    for (qint64 i = 1; i <= upper; ++i)
        BaudRate[i] = {Rates.at(i - 1), Rates.at(i - 1)};
}

void Corvane::EnumParity(QList<TypeCBOValue> &Parity)
{
    // Parity texts that do not reach an index leave that entry's text as it was; no other error
    // reaches the host either.
    try {
        const Detail::SharedState &s = shared();
        redimPreserve(Parity, 3);
        for (qint64 i = 1; i <= 3; ++i) {
            Parity[i].id = QString::number(i - 1);
            // Texts stored with an upper bound of 3 or more fill all three entries. With an upper
            // bound of 1, only entry 1 gets a text and entries 2 and 3 keep theirs. The ids are
            // always 0, 1 and 2.
            if (s.parityAllocated && i < s.parityTexts.size())
                Parity[i].str = s.parityTexts.at(i);
        }
    } catch (const DispatchError &) {
    }
}

void Corvane::EnumStopBits(QList<TypeCBOValue> &StopBits)
{
    redimPreserve(StopBits, 2);
    StopBits[1] = {QStringLiteral("0"), QStringLiteral("1")};
    StopBits[2] = {QStringLiteral("2"), QStringLiteral("2")};
}

void Corvane::SetCommParityString(QStringList &strCommParity)
{
    Detail::SharedState &s = shared();
    const qint64 u = upperBound(strCommParity);
    // The flag is set only after the resize succeeds, so an empty host array throws and leaves the
    // earlier texts and the flag as they were.
    redimPreserve(s.parityTexts, u);
    s.parityAllocated = true;
    for (qint64 i = 1; i <= u; ++i)
        s.parityTexts[i] = strCommParity.at(i);
}

} // namespace ReaderHub
