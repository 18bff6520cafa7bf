/*
 * Turns text into its pronunciation with MeCab. makeMecabReader hands out a reader when the
 * dictionary directory exists and a tagger can be made from it, and null otherwise; pronounce then
 * joins the readings of the text's nodes in order.
 */
#include "sound/backend/Backend.h"

#include <mecab.h>

#include <QByteArray>
#include <QFileInfo>
#include <QList>

namespace q58::backend {
namespace {
const char* const kDictionary = kMecabDictionary;
constexpr int kPronunciationField = 8;

class MecabTagger final : public MecabReader
{
public:
    explicit MecabTagger(mecab_t* m) : m_mecab(m) {}
    ~MecabTagger() override { mecab_destroy(m_mecab); }

    QString pronounce(const QString& text) const override
    {
        const QByteArray utf8 = text.toUtf8();
        // The surfaces of the nodes point into utf8, so it must stay alive and unchanged until the
        // loop ends.
        const mecab_node_t* node = mecab_sparse_tonode2(m_mecab, utf8.constData(), size_t(utf8.size()));
        QString out;
        for (; node; node = node->next) {
            if (node->stat == MECAB_BOS_NODE || node->stat == MECAB_EOS_NODE) continue;
            const QString surface = QString::fromUtf8(node->surface, node->length);
            const QList<QByteArray> fields = QByteArray(node->feature).split(',');
            // Index 8 needs at least nine fields; a node with fewer, or with "*" there,
            // contributes its surface so that no text is lost.
            if (fields.size() > kPronunciationField && fields[kPronunciationField] != "*")
                out += QString::fromUtf8(fields[kPronunciationField]);
            else
                out += surface;
        }
        return out;
    }

private:
    mecab_t* m_mecab;
};

} // namespace

std::unique_ptr<MecabReader> makeMecabReader()
{
    if (!QFileInfo(QString::fromLatin1(kDictionary)).isDir()) return nullptr;
    const QByteArray args = QByteArray("-d ") + kDictionary;
    mecab_t* m = mecab_new2(args.constData());
    if (!m) return nullptr;
    return std::make_unique<MecabTagger>(m);
}

} // namespace q58::backend
