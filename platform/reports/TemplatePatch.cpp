// A template written over the file it was read from: only what changed is written anew, so that
// a comparison of the two files shows the edit and nothing else.
//
// The file, the template as read and the template as it is now are each turned into a tree of
// XML elements (the two templates through toXml). Where the writer's trees of the old and the new
// template agree, the file's own text stays as it is (with its comments, spacing and attribute
// order); where they differ, the changed start tag keeps its attributes in the file's order and
// takes the new values, and added or removed elements are added or removed.
#include "TemplatePatch.h"

#include <QMap>
#include <QXmlStreamReader>

#include <algorithm>

namespace Reports {

namespace {

struct Node {
    QString tag;
    QList<std::pair<QString, QString>> attrs;
    QString text; // the characters directly inside (a text element's content)
    QList<Node> children;
    // In the file: the whole element, its start tag and its content (between the tags).
    qsizetype begin = 0, end = 0, tagEnd = 0, contentEnd = 0;
    bool selfClosed = false;

    QString attr(const QString &name, bool *found = nullptr) const
    {
        for (const auto &[n, v] : attrs)
            if (n == name) {
                if (found)
                    *found = true;
                return v;
            }
        if (found)
            *found = false;
        return QString();
    }
    bool sameAs(const Node &o) const
    {
        if (tag != o.tag || text != o.text || children.size() != o.children.size())
            return false;
        if (attrs != o.attrs)
            return false;
        for (int i = 0; i < children.size(); ++i)
            if (!children[i].sameAs(o.children[i]))
                return false;
        return true;
    }
};

// Reads text into a tree; offsets are positions in text. False when it is not well-formed.
bool readTree(const QString &text, Node &root)
{
    // The reader's offset after a token may run a character ahead (it reads the "<" that ends a
    // text), so tags are found from their ends: neither a start tag nor an end tag holds a "<"
    // other than its first character.
    QXmlStreamReader xml(text);
    QList<Node *> open;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        const qsizetype after = xml.characterOffset();
        if (token == QXmlStreamReader::StartElement) {
            Node n;
            n.tag = xml.name().toString();
            for (const QXmlStreamAttribute &a : xml.attributes())
                n.attrs << std::pair{a.qualifiedName().toString(), a.value().toString()};
            n.begin = text.lastIndexOf(QLatin1Char('<'), after - 1);
            n.tagEnd = after;
            n.selfClosed = text.mid(n.begin, after - n.begin).trimmed().endsWith(QLatin1String("/>"));
            if (open.isEmpty()) {
                root = n;
                open << &root;
            } else {
                open.last()->children << n;
                open << &open.last()->children.last();
            }
        } else if (token == QXmlStreamReader::EndElement) {
            Node *n = open.takeLast();
            n->contentEnd = n->selfClosed ? n->tagEnd : text.lastIndexOf(QLatin1Char('<'), after - 1);
            n->end = after;
        } else if (token == QXmlStreamReader::Characters && !open.isEmpty() && !xml.isWhitespace()) {
            open.last()->text += xml.text();
        }
    }
    return !xml.hasError() && !root.tag.isEmpty() && open.isEmpty();
}

QString escaped(QString s, bool attribute)
{
    s.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    s.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    s.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    if (attribute) {
        s.replace(QLatin1Char('"'), QLatin1String("&quot;"));
        s.replace(QLatin1Char('\n'), QLatin1String("&#10;"));
    }
    return s;
}

QString startTag(const QString &tag, const QList<std::pair<QString, QString>> &attrs, bool close)
{
    QString out = QLatin1Char('<') + tag;
    for (const auto &[n, v] : attrs)
        out += QLatin1Char(' ') + n + QLatin1String("=\"") + escaped(v, true) + QLatin1Char('"');
    return out + (close ? QLatin1String("/>") : QLatin1String(">"));
}

// A new element (from the writer's tree), indented as its siblings are.
QString written(const Node &n, const QString &indent)
{
    if (n.children.isEmpty() && n.text.isEmpty())
        return startTag(n.tag, n.attrs, true);
    QString out = startTag(n.tag, n.attrs, false);
    if (n.children.isEmpty())
        return out + escaped(n.text, false) + QLatin1String("</") + n.tag + QLatin1Char('>');
    for (const Node &c : n.children)
        out += QLatin1Char('\n') + indent + QLatin1String("  ") + written(c, indent + QLatin1String("  "));
    return out + QLatin1Char('\n') + indent + QLatin1String("</") + n.tag + QLatin1Char('>');
}

class Patcher {
public:
    explicit Patcher(const QString &file) : m_file(file) {}

    // The file's element f (the writer wrote it as was) as the writer writes it now (is).
    QString patch(const Node &f, const Node &was, const Node &is)
    {
        if (was.sameAs(is))
            return m_file.mid(f.begin, f.end - f.begin);
        const bool empty = is.children.isEmpty() && is.text.isEmpty();
        QString out = m_file.mid(f.begin, f.tagEnd - f.begin);
        if (was.attrs != is.attrs)
            out = patchedTag(out, f, was, is);
        if (f.selfClosed && !empty) { // it gains content: <tag .../> becomes <tag ...>
            const qsizetype slash = out.lastIndexOf(QLatin1Char('/'));
            out.remove(slash, 1);
        }
        if (f.selfClosed && empty)
            return out;
        const QString indent = indentOf(f);
        if (f.selfClosed) // it gains content
            return out + written(is, indent).mid(startTag(is.tag, is.attrs, false).size());
        if (is.children.isEmpty() && f.children.isEmpty()) {
            out += was.text == is.text ? m_file.mid(f.tagEnd, f.contentEnd - f.tagEnd) : escaped(is.text, false);
        } else {
            out += children(f, was, is, indent);
        }
        return out + m_file.mid(f.contentEnd, f.end - f.contentEnd);
    }

private:
    // The file's start tag (tag) with the new values written in place: a changed value takes the
    // place (and quote) of the old one, a dropped attribute goes with the blanks before it, an
    // added one goes at the end. Everything else keeps its text, spacing and line breaks.
    static QString patchedTag(QString tag, const Node &f, const Node &was, const Node &is)
    {
        struct Span {
            QString name;
            qsizetype begin, valueBegin, valueEnd; // begin: where the blanks before the name start
            QChar quote;
        };
        QList<Span> spans;
        qsizetype i = 1;
        while (i < tag.size() && !tag.at(i).isSpace() && tag.at(i) != u'/' && tag.at(i) != u'>')
            ++i;
        for (;;) {
            const qsizetype blanks = i;
            while (i < tag.size() && tag.at(i).isSpace())
                ++i;
            if (i >= tag.size() || tag.at(i) == u'/' || tag.at(i) == u'>')
                break;
            const qsizetype nameBegin = i;
            while (i < tag.size() && tag.at(i) != u'=' && !tag.at(i).isSpace())
                ++i;
            const QString name = tag.mid(nameBegin, i - nameBegin);
            while (i < tag.size() && tag.at(i) != u'"' && tag.at(i) != u'\'')
                ++i;
            if (i >= tag.size())
                return startTag(f.tag, attributes(f, was, is), f.selfClosed); // not as expected: write it anew
            const QChar quote = tag.at(i);
            const qsizetype valueBegin = ++i;
            while (i < tag.size() && tag.at(i) != quote)
                ++i;
            spans << Span{name, blanks, valueBegin, i, quote};
            ++i;
        }
        const qsizetype closing = i;
        // New attributes first (at the end of the tag), then the others from the back, so that
        // the positions still hold.
        QString appended;
        for (const auto &[name, now] : attributes(f, was, is)) {
            bool inFile = false;
            f.attr(name, &inFile);
            if (!inFile)
                appended += QLatin1Char(' ') + name + QLatin1String("=\"") + escaped(now, true) + QLatin1Char('"');
        }
        tag.insert(closing, appended);
        const QList<std::pair<QString, QString>> kept = attributes(f, was, is);
        for (qsizetype k = spans.size() - 1; k >= 0; --k) {
            const Span &sp = spans[k];
            const auto it = std::find_if(kept.begin(), kept.end(), [&](const auto &a) { return a.first == sp.name; });
            if (it == kept.end()) {
                tag.remove(sp.begin, sp.valueEnd + 1 - sp.begin);
                continue;
            }
            if (it->second == f.attr(sp.name))
                continue;
            QString value = escaped(it->second, true);
            if (sp.quote == u'\'')
                value.replace(QLatin1String("&quot;"), QLatin1String("\"")).replace(QLatin1Char('\''), QLatin1String("&apos;"));
            tag.replace(sp.valueBegin, sp.valueEnd - sp.valueBegin, value);
        }
        return tag;
    }

    static QList<std::pair<QString, QString>> attributes(const Node &f, const Node &was, const Node &is)
    {
        QList<std::pair<QString, QString>> out;
        for (const auto &[name, value] : f.attrs) {
            bool inWas = false, inIs = false;
            const QString before = was.attr(name, &inWas), now = is.attr(name, &inIs);
            if (inIs)
                out << std::pair{name, inWas && before == now ? value : now};
            else if (!inWas)
                out << std::pair{name, value}; // the writer leaves it out either way: it stays
        }
        for (const auto &[name, now] : is.attrs) {
            bool inFile = false, inWas = false;
            f.attr(name, &inFile);
            const QString before = was.attr(name, &inWas);
            if (!inFile && !(inWas && before == now))
                out << std::pair{name, now};
        }
        return out;
    }

    // The spaces before an element's start tag on its line.
    QString indentOf(const Node &f) const
    {
        qsizetype i = f.begin;
        while (i > 0 && (m_file.at(i - 1) == u' ' || m_file.at(i - 1) == u'\t'))
            --i;
        return m_file.mid(i, f.begin - i);
    }

    // A kept, changed or removed child of the file (file) and what it became in the new tree (is,
    // -1: removed); file -1: a child the new tree adds.
    struct Pairing {
        int file = -1, is = -1;
    };

    // Elements of a band keep their order: the same elements at both ends pair, the ones
    // between pair in order, the rest is added or removed. Other containers (the report, a
    // group) pair their children by tag and place among those of the same tag.
    static bool ordered(const Node &f) { return f.tag != QLatin1String("report") && f.tag != QLatin1String("group"); }

    static std::pair<QString, int> key(const Node &parent, int index)
    {
        int same = 0;
        for (int k = 0; k < index; ++k)
            same += parent.children[k].tag == parent.children[index].tag;
        return {parent.children[index].tag, same};
    }

    // The child of other that stands for the file's child i (other written from the same
    // template as the file, or from the file's own template).
    static int counterpart(const Node &f, int i, const Node &other)
    {
        if (ordered(f))
            return i < other.children.size() ? i : -1;
        for (int k = 0; k < other.children.size(); ++k)
            if (key(other, k) == key(f, i))
                return k;
        return -1;
    }

    static QList<Pairing> pairs(const Node &f, const Node &was, const Node &is)
    {
        QList<Pairing> out;
        if (ordered(f)) {
            const int n = int(was.children.size()), m = int(is.children.size());
            int head = 0;
            while (head < n && head < m && was.children[head].sameAs(is.children[head]))
                ++head;
            int tail = 0;
            while (tail < n - head && tail < m - head && was.children[n - 1 - tail].sameAs(is.children[m - 1 - tail]))
                ++tail;
            const int middle = std::min(n - head - tail, m - head - tail);
            for (int i = 0; i < n; ++i) {
                int j = -1;
                if (i < head + middle)
                    j = i;
                else if (i >= n - tail)
                    j = i - n + m;
                out << Pairing{i, j};
            }
            for (int j = head + middle; j < m - tail; ++j)
                out << Pairing{-1, j};
            return out;
        }
        QList<bool> taken(is.children.size(), false);
        for (int i = 0; i < f.children.size(); ++i) {
            const int j = counterpart(f, i, is);
            if (j >= 0)
                taken[j] = true;
            out << Pairing{i, j};
        }
        for (int k = 0; k < is.children.size(); ++k)
            if (!taken[k])
                out << Pairing{-1, k};
        return out;
    }

    static void chopBlanks(QString &s)
    {
        while (!s.isEmpty() && s.back().isSpace())
            s.chop(1);
    }

    QString children(const Node &f, const Node &was, const Node &is, const QString &indent)
    {
        const QList<Pairing> pairing = pairs(f, was, is);
        const QString childIndent = f.children.isEmpty() ? indent + QLatin1String("  ") : indentOf(f.children.first());
        // Each added child goes after the kept child that comes last before it in the new order
        // (-1: before the first one).
        QMap<int, QList<int>> addedAfter;
        for (const Pairing &a : pairing) {
            if (a.file >= 0)
                continue;
            int anchor = -1, anchorIs = -1;
            for (const Pairing &k : pairing)
                if (k.file >= 0 && k.is >= 0 && k.is < a.is && k.is > anchorIs) {
                    anchor = k.file;
                    anchorIs = k.is;
                }
            addedAfter[anchor] << a.is;
        }
        QString out;
        if (f.children.isEmpty()) {
            for (int j : addedAfter.value(-1))
                out += QLatin1Char('\n') + childIndent + written(is.children[j], childIndent);
            return out + QLatin1Char('\n') + indent;
        }
        out += m_file.mid(f.tagEnd, f.children.first().begin - f.tagEnd);
        for (int j : addedAfter.value(-1))
            out += written(is.children[j], childIndent) + QLatin1Char('\n') + childIndent;
        for (int i = 0; i < f.children.size(); ++i) {
            const Node &c = f.children[i];
            if (i > 0)
                out += m_file.mid(f.children[i - 1].end, c.begin - f.children[i - 1].end);
            int isIndex = -1;
            for (const Pairing &p : pairing)
                if (p.file == i)
                    isIndex = p.is;
            if (isIndex < 0) {
                chopBlanks(out); // removed: its text and the blanks before it go; comments stay
                continue;
            }
            const int wasIndex = counterpart(f, i, was);
            out += wasIndex >= 0 ? patch(c, was.children[wasIndex], is.children[isIndex]) : m_file.mid(c.begin, c.end - c.begin);
            for (int j : addedAfter.value(i))
                out += QLatin1Char('\n') + childIndent + written(is.children[j], childIndent);
        }
        const qsizetype lastEnd = f.children.last().end;
        return out + m_file.mid(lastEnd, f.contentEnd - lastEnd);
    }

    const QString &m_file;
};

} // namespace

QByteArray templateXmlOver(const Template &now, const QByteArray &file, const Template &read)
{
    const QString text = QString::fromUtf8(file);
    Node f, was, is;
    if (!readTree(text, f) || !readTree(QString::fromUtf8(read.toXml()), was) || !readTree(QString::fromUtf8(now.toXml()), is) ||
        f.tag != was.tag)
        return now.toXml();
    Patcher p(text);
    const QString out = text.left(f.begin) + p.patch(f, was, is) + text.mid(f.end);
    return out.toUtf8();
}

} // namespace Reports
