#include "platform/core/ShiftJis.h"

#include <cerrno>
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
template <typename OnBad>
std::optional<QByteArray> convert(const char* to, const char* from, const QByteArray& in, OnBad onBad)
{
    const IconvHandle cd = open(to, from);
    if (!cd) return std::nullopt;
    QByteArray out;
    out.reserve(in.size() * 2 + 4);
    char* inPtr = const_cast<char*>(in.constData());
    size_t inLeft = size_t(in.size());
    char buf[512];
    while (inLeft > 0) {
        char* outPtr = buf;
        size_t outLeft = sizeof buf;
        const size_t r = iconv(static_cast<iconv_t>(cd.get()), &inPtr, &inLeft, &outPtr, &outLeft);
        out.append(buf, qsizetype(outPtr - buf));
        if (r != size_t(-1)) continue;
        if (errno == E2BIG) continue;
        QByteArray replacement;
        const int skip = onBad(reinterpret_cast<const unsigned char*>(inPtr), inLeft, replacement);
        if (skip < 0) return std::nullopt;
        out.append(replacement);
        inPtr += skip;
        inLeft -= size_t(skip);
        iconv(static_cast<iconv_t>(cd.get()), nullptr, nullptr, nullptr, nullptr);
    }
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
