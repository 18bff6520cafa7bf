#include "platform/core/ShiftJis.h"

#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <memory>

namespace q58::sjis {
namespace {

struct IconvCloser
{
    void operator()(void* cd) const { iconv_close(static_cast<iconv_t>(cd)); }
};
using IconvHandle = std::unique_ptr<void, IconvCloser>;

IconvHandle open(const char* to, const char* from)
{
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return nullptr;
    return IconvHandle(cd);
}

// Runs iconv over the whole input. onBad is called when the input at the
// current position cannot be converted; it returns how many input bytes to
// skip and what to append instead, or -1 to give up.
//
// iconv writes straight into the result: a small output buffer makes it
// start over far too often. One and a half bytes out per byte in holds most
// texts either way; past that, room for the worst case of what is left
// (three UTF-8 bytes per CP932 byte) is added once.
template <typename OnBad>
std::optional<QByteArray> convert(const char* to, const char* from, const QByteArray& in, OnBad onBad)
{
    const IconvHandle cd = open(to, from);
    if (!cd) return std::nullopt;
    QByteArray out(in.size() + in.size() / 2 + 16, Qt::Uninitialized);
    char* inPtr = const_cast<char*>(in.constData());
    size_t inLeft = size_t(in.size());
    qsizetype used = 0;
    while (inLeft > 0) {
        char* outPtr = out.data() + used;
        size_t outLeft = size_t(out.size() - used);
        const size_t r = iconv(static_cast<iconv_t>(cd.get()), &inPtr, &inLeft, &outPtr, &outLeft);
        used = qsizetype(outPtr - out.data());
        if (r != size_t(-1)) continue;
        if (errno == E2BIG) {
            out.resize(used + qsizetype(inLeft) * 3 + 16);
            continue;
        }
        QByteArray replacement;
        const int skip = onBad(reinterpret_cast<const unsigned char*>(inPtr), inLeft, replacement);
        if (skip < 0) return std::nullopt;
        if (out.size() - used < replacement.size())
            out.resize(used + replacement.size() + qsizetype(inLeft) * 3 + 16);
        std::memcpy(out.data() + used, replacement.constData(), size_t(replacement.size()));
        used += replacement.size();
        inPtr += skip;
        inLeft -= size_t(skip);
        iconv(static_cast<iconv_t>(cd.get()), nullptr, nullptr, nullptr, nullptr);
    }
    out.truncate(used);
    return out;
}

} // namespace

std::optional<QByteArray> encode(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    return convert("CP932", "UTF-8", utf8, [](const unsigned char*, size_t, QByteArray&) { return -1; });
}

QByteArray encodeLossy(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    const auto out =
        convert("CP932", "UTF-8", utf8, [](const unsigned char* p, size_t left, QByteArray& rep) {
            // Skip one whole UTF-8 sequence.
            int len = 1;
            if ((p[0] & 0xE0) == 0xC0)
                len = 2;
            else if ((p[0] & 0xF0) == 0xE0)
                len = 3;
            else if ((p[0] & 0xF8) == 0xF0)
                len = 4;
            rep = "?";
            return int(std::min<size_t>(size_t(len), left));
        });
    return out.value_or(QByteArray());
}

QString decode(const QByteArray& bytes)
{
    const auto out = convert("UTF-8", "CP932", bytes, [](const unsigned char* p, size_t left, QByteArray&) {
        // A lead byte whose trail is bad takes only itself with it, so the
        // following byte gets its own chance.
        (void)p;
        (void)left;
        return 1;
    });
    return QString::fromUtf8(out.value_or(QByteArray()));
}

} // namespace q58::sjis
