/*
 * Turns PDF bytes into lists of strings by pattern matching instead of a real parser. The bytes
 * are first cut into numbered objects with their streams inflated; the page tree then gives the
 * order of the pages. For a page, the font resources are resolved to maps from glyph code to text,
 * and the content stream is scanned for font changes, text object bounds and shown strings. Codes
 * are decoded with the font current at that point, and the block collected is cleaned up when its
 * text object ends.
 */
#include "PdfText.h"

#include <QHash>
#include <QRegularExpression>

#include <map>

namespace tabulon::test {

namespace {

struct Object {
    QByteArray dictionary;
    QByteArray stream; // inflated
};

// The size prefix is written high byte first: 100 bytes of data give the hint 864, or 0x0360,
// stored as 00 00 03 60.
QByteArray inflate(const QByteArray& data) {
    // qUncompress wants the zlib data after a 4-byte big-endian size, which is only a hint.
    const quint32 hint = quint32(data.size()) * 8 + 64;
    QByteArray sized(4, '\0');
    for (int i = 0; i < 4; ++i)
        sized[i] = char((hint >> (8 * (3 - i))) & 0xFF);
    return qUncompress(sized + data);
}

// Every "N 0 obj … endobj" by its number.
std::map<int, Object> objectsOf(const QByteArray& pdf) {
    std::map<int, Object> objects;
    static const QRegularExpression start(QStringLiteral("(?:^|\\n)(\\d+) 0 obj"));
    // Latin-1 turns one byte into one character, so match offsets in this string are also valid
    // byte offsets in pdf.
    const QString latin = QString::fromLatin1(pdf);
    for (auto it = start.globalMatch(latin); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const qsizetype body = m.capturedEnd();
        const qsizetype end = pdf.indexOf("endobj", body);
        if (end < 0)
            break;
        QByteArray text = pdf.mid(body, end - body);
        Object o;
        const qsizetype s = text.indexOf("stream");
        if (s < 0) {
            o.dictionary = text;
        } else {
            // The dictionary is what precedes the keyword. The six letters of the keyword and one
            // line end after it are skipped, since inflating has to start at the first data byte.
            o.dictionary = text.left(s);
            qsizetype data = s + 6;
            if (text.mid(data, 2) == "\r\n")
                data += 2;
            else if (text.mid(data, 1) == "\n")
                data += 1;
            // Searching from the back keeps an earlier "endstream" among the data bytes from
            // cutting the stream short.
            const QByteArray raw = text.mid(data, text.lastIndexOf("endstream") - data);
            o.stream = o.dictionary.contains("/FlateDecode") ? inflate(raw) : raw;
        }
        // A number that occurs twice keeps its last object in file order.
        objects[m.captured(1).toInt()] = std::move(o);
    }
    return objects;
}

// Finds "key N 0 R" and returns N, or -1 when the key has no such reference. The object pattern
// takes digits without a sign, so looking up -1 finds nothing and callers need no separate check.
int reference(const QByteArray& text, const char* key) {
    const QRegularExpression re(QStringLiteral("%1\\s+(\\d+) 0 R").arg(QLatin1String(key)));
    const QRegularExpressionMatch m = re.match(QString::fromLatin1(text));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// Four hex digits make one UTF-16 unit, so "4E2D" gives 中 and a surrogate pair takes eight digits.
// A remainder of fewer than four digits is dropped.
QString utf16(const QString& hex) {
    QString out;
    for (qsizetype i = 0; i + 4 <= hex.size(); i += 4)
        out += QChar(char16_t(hex.mid(i, 4).toUInt(nullptr, 16)));
    return out;
}

// A ToUnicode map: bfchar pairs and bfrange triples, a range's target a start or an array.
QHash<uint, QString> unicodeMap(const QByteArray& cmap) {
    QHash<uint, QString> map;
    const QString text = QString::fromLatin1(cmap);
    // The back reference ties the end keyword to the kind that was opened, and the lazy match
    // stops at the nearest one, so neighbouring sections stay apart.
    static const QRegularExpression section(QStringLiteral("begin(bfchar|bfrange)(.*?)end\\1"),
                                            QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression token(QStringLiteral("<([0-9A-Fa-f]+)>|\\[|\\]"));
    for (auto s = section.globalMatch(text); s.hasNext();) {
        const QRegularExpressionMatch m = s.next();
        const bool range = m.captured(1) == QLatin1String("bfrange");
        QStringList tokens;
        for (auto t = token.globalMatch(m.captured(2)); t.hasNext();) {
            const QRegularExpressionMatch tm = t.next();
            // Hex strings are kept without their angle brackets; a square bracket leaves the group
            // unset and is kept as itself, which marks an array target below.
            tokens << (tm.captured(1).isNull() ? tm.captured(0) : tm.captured(1));
        }
        for (qsizetype i = 0; i < tokens.size();) {
            const uint from = tokens[i].toUInt(nullptr, 16);
            if (!range) {
                // value() yields an empty string past the end of the list, so a truncated section
                // does not index out of range.
                map.insert(from, utf16(tokens.value(i + 1)));
                i += 2;
                continue;
            }
            const uint to = tokens.value(i + 1).toUInt(nullptr, 16);
            i += 2;
            if (tokens.value(i) == QLatin1String("[")) {
                ++i;
                // Array targets go to consecutive codes: <0003> <0004> [<0041> <0061>] maps 3 to A
                // and 4 to a.
                for (uint code = from; i < tokens.size() && tokens[i] != QLatin1String("]");
                     ++code, ++i)
                    map.insert(code, utf16(tokens[i]));
                ++i;
            } else {
                const QString first = utf16(tokens.value(i++));
                // With a start target, its last unit grows with the code: <0003> <0005> <0041>
                // maps 3, 4 and 5 to A, B and C. Units before the last stay the same. An empty
                // target adds nothing, and back() is never called on it.
                for (uint code = from; code <= to && !first.isEmpty(); ++code) {
                    QString target = first;
                    target.back() = QChar(char16_t(first.back().unicode() + (code - from)));
                    map.insert(code, target);
                }
            }
        }
    }
    return map;
}

// The fonts of a page by resource name, as their ToUnicode maps.
QHash<QString, QHash<uint, QString>> pageFonts(const std::map<int, Object>& objects,
                                               const QByteArray& page) {
    QByteArray resources = page;
    // Resources may be written in the page itself or kept in an object of their own; without a
    // reference the page's dictionary is searched directly.
    if (const int r = reference(page, "/Resources"); objects.count(r))
        resources = objects.at(r).dictionary;
    QHash<QString, QHash<uint, QString>> fonts;
    const qsizetype at = resources.indexOf("/Font");
    if (at < 0)
        return fonts;
    const qsizetype open = resources.indexOf("<<", at);
    const QByteArray list = resources.mid(open, resources.indexOf(">>", open) - open);
    static const QRegularExpression entry(QStringLiteral("/([^\\s/<>]+)\\s+(\\d+) 0 R"));
    for (auto e = entry.globalMatch(QString::fromLatin1(list)); e.hasNext();) {
        const QRegularExpressionMatch m = e.next();
        const auto font = objects.find(m.captured(2).toInt());
        if (font == objects.end())
            continue;
        // A font without a ToUnicode map is left out, so text shown with it later decodes to
        // replacement characters.
        const auto cmap = objects.find(reference(font->second.dictionary, "/ToUnicode"));
        if (cmap != objects.end())
            fonts.insert(m.captured(1), unicodeMap(cmap->second.stream));
    }
    return fonts;
}

// A Kangxi radical as the ideograph it stands for, a tab as the space.
QString readable(const QString& text) {
    QString out;
    for (QChar c : text) {
        // Compatibility normalization is limited to this block, for example U+2F00 to U+4E00, so
        // that other characters keep the form the map gave them.
        if (c.unicode() >= 0x2F00 && c.unicode() <= 0x2FDF)
            out += QString(c).normalized(QString::NormalizationForm_KC);
        else
            out += c == QLatin1Char('\t') ? QChar(QLatin1Char(' ')) : c;
    }
    return out;
}

// Reads glyph codes of four hex digits; a code missing from the map becomes U+FFFD, which keeps
// the gap visible in the result.
QString decode(const QString& hex, const QHash<uint, QString>& map) {
    QString text;
    for (qsizetype i = 0; i + 4 <= hex.size(); i += 4)
        text += map.value(hex.mid(i, 4).toUInt(nullptr, 16), QString(QChar::ReplacementCharacter));
    return text;
}

} // namespace

std::vector<QStringList> pdfPageTexts(const QByteArray& pdf) {
    const std::map<int, Object> objects = objectsOf(pdf);
    std::vector<QStringList> pages;
    QList<int> order;
    // Page order comes from the /Kids array, as object numbers need not follow it. The plural name
    // matters: a single page's "/Type /Page" does not match.
    for (const auto& [number, o] : objects)
        if (o.dictionary.contains("/Type /Pages")) {
            const qsizetype kids = o.dictionary.indexOf("/Kids");
            const QByteArray list = o.dictionary.mid(kids, o.dictionary.indexOf(']', kids) - kids);
            static const QRegularExpression ref(QStringLiteral("(\\d+) 0 R"));
            for (auto r = ref.globalMatch(QString::fromLatin1(list)); r.hasNext();)
                order << r.next().captured(1).toInt();
        }
    // Which group is set tells the operators apart: 1 is the font name of Tf, 2 the string of Tj,
    // 3 the array of TJ; BT and ET set none.
    static const QRegularExpression op(QStringLiteral(
        "/([^\\s/<>\\[\\]]+)\\s+[-\\d.]+\\s+Tf|\\bBT\\b|\\bET\\b|<([0-9A-Fa-f]*)>\\s*Tj|"
        "\\[([^\\]]*)\\]\\s*TJ"));
    static const QRegularExpression hexString(QStringLiteral("<([0-9A-Fa-f]*)>"));
    for (int number : order) {
        const auto page = objects.find(number);
        if (page == objects.end())
            continue;
        const auto fonts = pageFonts(objects, page->second.dictionary);
        const auto content = objects.find(reference(page->second.dictionary, "/Contents"));
        QStringList texts;
        if (content != objects.end()) {
            QHash<uint, QString> font;
            QString block;
            for (auto it = op.globalMatch(QString::fromLatin1(content->second.stream));
                 it.hasNext();) {
                const QRegularExpressionMatch m = it.next();
                if (!m.captured(1).isNull()) {
                    // The font outlives BT and ET, so a text object that sets none goes on with
                    // the previous one. An unknown name gives an empty map.
                    font = fonts.value(m.captured(1));
                } else if (m.captured(0) == QLatin1String("BT")) {
                    block.clear();
                } else if (m.captured(0) == QLatin1String("ET")) {
                    texts << readable(block);
                } else if (!m.captured(2).isNull()) {
                    block += decode(m.captured(2), font);
                } else {
                    // Only the hex strings of the array are read; the spacing numbers between them
                    // are passed over.
                    for (auto h = hexString.globalMatch(m.captured(3)); h.hasNext();)
                        block += decode(h.next().captured(1), font);
                }
            }
        }
        // Added even when no text was found, so that an empty page keeps its place in the result.
        pages.push_back(texts);
    }
    return pages;
}

} // namespace tabulon::test
