/*
 * Turns text into katakana by walking the word list MeCab makes of it and joining one piece per
 * word. create() checks the dictionary folder before it opens MeCab, so a reader that exists has a
 * working tagger, which it owns until it is destroyed.
 */
#include "sound/SpeechReading.h"

#include <mecab.h>

#include <QByteArray>
#include <QFileInfo>
#include <QList>

namespace q58 {
namespace {
const char* const kDictionary = "/var/lib/mecab/dic/ipadic-utf8";
// Counted from zero. In "助詞,係助詞,*,*,*,*,は,ハ,ワ" field 8 is ワ, the spoken form, while field 7 is ハ.
constexpr int kPronunciationField = 8;
} // namespace

struct MecabReader::Tagger
{
    explicit Tagger(mecab_t* m) : mecab(m) {}
    ~Tagger() { mecab_destroy(mecab); }
    // A copy would call mecab_destroy() twice on one handle.
    Tagger(const Tagger&) = delete;
    Tagger& operator=(const Tagger&) = delete;
    mecab_t* mecab;
};

std::unique_ptr<MecabReader> MecabReader::create()
{
    if (!QFileInfo(QString::fromLatin1(kDictionary)).isDir()) return nullptr;
    const QByteArray args = QByteArray("-d ") + kDictionary;
    mecab_t* m = mecab_new2(args.constData());
    if (!m) return nullptr;
    return std::unique_ptr<MecabReader>(new MecabReader(std::make_unique<Tagger>(m)));
}

MecabReader::MecabReader(std::unique_ptr<Tagger> tagger) : m_tagger(std::move(tagger)) {}

MecabReader::~MecabReader() = default;

QString MecabReader::pronounce(const QString& text) const
{
    const QByteArray utf8 = text.toUtf8();
    const mecab_node_t* node = mecab_sparse_tonode2(m_tagger->mecab, utf8.constData(), size_t(utf8.size()));
    QString out;
    for (; node; node = node->next) {
        if (node->stat == MECAB_BOS_NODE || node->stat == MECAB_EOS_NODE) continue;
        // The surface is not null-terminated; it runs on into the following text, so the length
        // must be passed.
        const QString surface = QString::fromUtf8(node->surface, node->length);
        const QList<QByteArray> fields = QByteArray(node->feature).split(',');
        if (fields.size() > kPronunciationField && fields[kPronunciationField] != "*")
            out += QString::fromUtf8(fields[kPronunciationField]);
        else
            out += surface;
    }
    return out;
}

} // namespace q58
