#include "calc/AnswerCodes.h"

#include "store/Text.h"

namespace tabulon::calc {

char codeByte(int k) {
    return store::codeCharOf(k);
}

QString codeText(int k) {
    return QString(QChar::fromLatin1(codeByte(k)));
}

LeadingBytes leadingGbkBytes(std::string_view stored) {
    LeadingBytes out;
    std::size_t i = 0;
    while (i < stored.size() && out.size < positionCount &&
           (static_cast<unsigned char>(stored[i]) & 0x80) == 0)
        out.bytes[std::size_t(out.size++)] = stored[i++];
    if (out.size == positionCount || i == stored.size())
        return out;

    // Every character takes at least one GBK byte, so the characters that can reach the
    // remaining positions are the next (15 - size) ones.
    const int wanted = positionCount - out.size;
    std::size_t end = i;
    int characters = 0;
    while (end < stored.size()) {
        if ((static_cast<unsigned char>(stored[end]) & 0xC0) != 0x80 && characters++ == wanted)
            break;
        ++end;
    }
    const QByteArray gbk =
        store::gbkBytes(QString::fromUtf8(stored.data() + i, qsizetype(end - i)));
    for (qsizetype j = 0; j < gbk.size() && out.size < positionCount; ++j)
        out.bytes[std::size_t(out.size++)] = gbk[j];
    return out;
}

} // namespace tabulon::calc
