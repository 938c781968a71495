#pragma once
// The text of a PDF file as Qt's PDF writer makes it, read without any PDF tool: for each page
// in order, the text of each of its text objects (BT … ET), decoded through the fonts' ToUnicode
// maps. A map names the first character the font draws with a glyph: a Kangxi radical reads as
// its ideograph (⽐ as 比) and a tab as the space (never drawn as text); other forms stay (the
// supplementary radical ⻚ for 页).

#include <QByteArray>
#include <QStringList>

#include <vector>

namespace tabulon::test {

std::vector<QStringList> pdfPageTexts(const QByteArray& pdf);

} // namespace tabulon::test
