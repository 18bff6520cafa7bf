#include "settings/HotkeyPage.h"

#include "platform/Modal.h"
#include "settings/HotkeyStore.h"
#include "settings/KeyText.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace q58 {
namespace {

constexpr QSize kPageSize{440, 300};

// Portable text is the form the bindings are kept in, and it does not change with the interface
// language.
QKeySequence sequenceOf(const QString& key)
{
    return QKeySequence::fromString(key, QKeySequence::PortableText);
}

// A hotkey is one key: each press replaces the field's key at once, read
// the way the hotkey dispatcher reads a press, instead of the stock
// recording of up to four keys finished by a pause.
class SingleKeyEdit final : public QKeySequenceEdit
{
public:
    explicit SingleKeyEdit(QWidget* parent) : QKeySequenceEdit(parent)
    {
        // The stock field puts its own prompt back whenever it resets.
        connect(this, &QKeySequenceEdit::keySequenceChanged, this, &SingleKeyEdit::showPrompt);
        connect(this, &QKeySequenceEdit::editingFinished, this, &SingleKeyEdit::showPrompt);
    }

    // Setting the key the field already holds emits no change signal but still resets the stock
    // prompt, so the prompt is put back here as well.
    void showKey(const QString& key)
    {
        setKeySequence(sequenceOf(key));
        showPrompt();
    }

protected:
    // The base handler is not called, as it would start its own recording. The event is accepted
    // even when it gives no key text, so that the press does not go on to the parent widget; the
    // field then keeps its key.
    void keyPressEvent(QKeyEvent* e) override
    {
        e->accept();
        const QString key = keyTextOf(*e);
        if (!key.isEmpty()) showKey(key);
    }
    void keyReleaseEvent(QKeyEvent* e) override { e->accept(); }

private:
    void showPrompt()
    {
        // QKeySequenceEdit gives no access to its inner line edit, so it is looked up among the
        // children.
        if (auto* field = findChild<QLineEdit*>()) field->setPlaceholderText(QStringLiteral("（なし）"));
    }
};

// The cast is valid because the constructor stores nothing but SingleKeyEdit objects in m_edits.
SingleKeyEdit* asSingle(QKeySequenceEdit* edit)
{
    return static_cast<SingleKeyEdit*>(edit);
}

} // namespace

HotkeyPage::HotkeyPage(const KeyBindings& current, QWidget* parent) : QWidget(parent), m_pending(current)
{
    setObjectName(QStringLiteral("HotkeyPage"));
    setFixedSize(kPageSize);

    auto* grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(2);
    grid->setHorizontalSpacing(12);
    int row = 0;
    for (const HotkeyActionSpec& item : hotkeyActions()) {
        auto* label = new QLabel(QString::fromUtf16(item.label), this);
        auto* edit = new SingleKeyEdit(this);
        edit->setObjectName(QStringLiteral("hotkey_%1").arg(QLatin1String(item.id)));
        edit->setClearButtonEnabled(true);
        label->setBuddy(edit);
        grid->addWidget(label, row, 0);
        grid->addWidget(edit, row, 1);
        ++row;
        // Stored by the action's value, not by row, so the order of hotkeyActions() can change
        // without upsetting editFor().
        m_edits[static_cast<std::size_t>(item.action)] = edit;
        const HotkeyAction action = item.action;
        connect(edit, &QKeySequenceEdit::keySequenceChanged, this,
                [this, action](const QKeySequence& sequence) { keyChosen(action, sequence); });
    }
    grid->setColumnStretch(1, 1);

    auto* defaults = new QPushButton(QStringLiteral("既定に戻す"), this);
    defaults->setObjectName(QStringLiteral("hotkeyDefaults"));
    connect(defaults, &QPushButton::clicked, this, &HotkeyPage::restoreDefaults);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(defaults);

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(8, 8, 8, 8);
    page->addLayout(grid);
    page->addStretch(1);
    page->addLayout(buttons);

    showPending();
}

HotkeyPage::~HotkeyPage()
{
    // A field losing the focus as it goes reports its key; the page is no
    // page by then.
    for (QKeySequenceEdit* edit : m_edits)
        disconnect(edit, nullptr, this, nullptr);
}

QKeySequenceEdit* HotkeyPage::editFor(HotkeyAction action) const
{
    return m_edits[static_cast<std::size_t>(action)];
}

void HotkeyPage::setBindings(const KeyBindings& bindings)
{
    m_pending = bindings;
    showPending();
}

// Changes only what the page shows; the file and the keys in use stay as they are until apply().
void HotkeyPage::restoreDefaults()
{
    setBindings(KeyBindings::defaults());
}

bool HotkeyPage::apply()
{
    const bool saved = saveHotkeys(m_pending);
    if (!saved)
        messageBox(QStringLiteral("ホットキーの設定を保存できませんでした。\n%1").arg(preferencesFilePath()),
                   MsgButtons::Ok, MsgIcon::Exclamation, kAppTitle, this);
    Q_EMIT applied(m_pending);
    return saved;
}

// Filling a field emits keySequenceChanged. Without the flag each field would be bound while
// others still show old keys, and a swap of two keys could be refused halfway.
void HotkeyPage::showPending()
{
    m_showing = true;
    for (const HotkeyActionSpec& item : hotkeyActions())
        asSingle(editFor(item.action))->showKey(m_pending.key(item.action));
    m_showing = false;
}

void HotkeyPage::keyChosen(HotkeyAction action, const QKeySequence& sequence)
{
    if (m_showing) return;
    const QString key = sequence.toString(QKeySequence::PortableText);
    if (key == m_pending.key(action)) return;
    const BindResult result = m_pending.bind(action, key);
    if (result) return;
    // The field goes back to its key before the box shows: the box takes
    // the focus, and a field losing it reports the key it holds again.
    m_showing = true;
    asSingle(editFor(action))->showKey(m_pending.key(action));
    m_showing = false;
    messageBox(result.message, MsgButtons::Ok, MsgIcon::Exclamation, kAppTitle, this);
}

} // namespace q58
