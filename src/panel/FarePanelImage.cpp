#include "panel/FarePanelImage.h"

#include "controls/SegmentDisplay.h"
#include "controls/StopNameDisplay.h"
#include "panel/FarePanelFace.h"
#include "panel/TicketNumberLabels.h"
#include "platform/Colour.h"
#include "settings/core/IniRecords.h"
#include "settings/core/Options.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QVarLengthArray>
#include <algorithm>

namespace q58 {
namespace {

// The part arrays have 41 entries; the loops here run from 1 to 40, so entry 0 is left alone.
constexpr int kSlots = 40;

void paintDigit(SegmentDisplay& digit, const Options::DigitColours& colours)
{
    digit.setBackColour(colours.back);
    digit.setUnlitColour(colours.unlit);
    digit.setLitColour(colours.lit);
}

// The labels' text colour, as the backlight buttons set it.
void setTextColour(QLabel& label, int32_t colour)
{
    // Only the active and inactive groups are set. The disabled group keeps its own colour, so a
    // label on a disabled panel still looks greyed.
    QPalette pal = label.palette();
    pal.setColor(QPalette::Active, QPalette::WindowText, toQColor(colour));
    pal.setColor(QPalette::Inactive, QPalette::WindowText, toQColor(colour));
    label.setPalette(pal);
}

// What a label draws for a plain text: its text in its font, aligned in
// its rectangle, in its palette's text colour (greyed when disabled).
void drawLabel(QPainter& p, const QLabel& label)
{
    QStyleOption option;
    option.initFrom(&label);
    const int flags =
        int(QStyle::visualAlignment(Qt::LeftToRight, label.alignment())) | Qt::TextForceLeftToRight;
    p.setFont(label.font());
    label.style()->drawItemText(&p, label.geometry(), flags, option.palette, label.isEnabled(), label.text(),
                                label.foregroundRole());
}

// A part as it is drawn: its place, and the picture it draws from (none
// for a label) with the part of its place that picture covers opaquely.
struct ShownPart
{
    const QWidget* widget = nullptr;
    QRect place;
    const QImage* picture = nullptr;
    QRect opaque;
};

ShownPart shownPart(const QWidget& part)
{
    ShownPart shown{&part, part.geometry(), nullptr, QRect()};
    if (const auto* digit = qobject_cast<const SegmentDisplay*>(&part))
        shown.picture = &digit->image();
    else if (const auto* name = qobject_cast<const StopNameDisplay*>(&part))
        shown.picture = &name->image();
    if (shown.picture && !shown.picture->hasAlphaChannel())
        shown.opaque = shown.place & QRect(part.pos(), shown.picture->size());
    return shown;
}

// QRect::intersects, inline: it is asked for every part in every rectangle.
bool overlaps(const QRect& a, const QRect& b)
{
    return a.left() <= b.right() && b.left() <= a.right() && a.top() <= b.bottom() && b.top() <= a.bottom();
}

void paintFace(QPainter& p, const QImage& background, const QRect& r)
{
    const QRect face = r & background.rect();
    if (face != r || background.hasAlphaChannel()) p.fillRect(r, Qt::black);
    if (!face.isEmpty()) p.drawImage(face.topLeft(), background, face);
}

void paintPart(QPainter& p, const ShownPart& part, const QRect& r)
{
    if (r.isEmpty()) return;
    if (part.picture) {
        p.drawImage(r.topLeft(), *part.picture, r.translated(-part.place.topLeft()));
    } else if (const auto* label = qobject_cast<const QLabel*>(part.widget)) {
        p.save();
        p.setClipRect(r, Qt::IntersectClip);
        drawLabel(p, *label);
        p.restore();
    }
}

} // namespace

// createParts() must run before the loop, since only children that exist by then are followed. A
// part added to the holder later would be painted, but its changes would go unnoticed.
FarePanelImage::FarePanelImage(QObject* parent) : QObject(parent), m_holder(std::make_unique<QWidget>())
{
    m_holder->setObjectName(QStringLiteral("farePanelParts"));
    m_holder->setFixedSize(kPanelWidth, kPanelHeight);
    createParts();
    for (QObject* child : m_holder->children())
        if (auto* part = qobject_cast<QWidget*>(child)) follow(*part);
    markAll();
}

// Defined here because the unique_ptr needs the full QWidget type to delete the holder; the header
// only forward-declares it.
FarePanelImage::~FarePanelImage() = default;

// Digits and the stop name tell of a new picture by signal. Other parts, such as the labels, have
// no such signal, so their look is watched through events. A label's new text is not among those
// events, hence labelsChanged().
void FarePanelImage::follow(QWidget& part)
{
    m_drawnAt.insert(&part, part.geometry());
    if (auto* digit = qobject_cast<SegmentDisplay*>(&part))
        connect(digit, &SegmentDisplay::surfaceChanged, this, [this, digit] { mark(*digit); });
    else if (auto* name = qobject_cast<StopNameDisplay*>(&part))
        connect(name, &StopNameDisplay::imageChanged, this, [this, name] { mark(*name); });
    else
        part.installEventFilter(this);
}

bool FarePanelImage::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::PaletteChange:
    case QEvent::EnabledChange:
        // A hidden part shows nothing, whatever its look.
        if (auto* part = qobject_cast<QWidget*>(watched); part && !part->isHidden()) mark(*part);
        break;
    // The holder is never shown, so its children get no ordinary show events; these are sent when
    // a child's own visibility is set. A part just hidden must be marked too, or its old pixels
    // would stay in the picture.
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
        if (auto* part = qobject_cast<QWidget*>(watched)) mark(*part);
        break;
    default:
        break;
    }
    // The event is only observed; the part still has to handle it itself.
    return false;
}

void FarePanelImage::mark(QWidget& part)
{
    // The place it was drawn at as well, should it have changed size.
    QRect& drawn = m_drawnAt[&part];
    // A part that shrinks from 30 to 20 pixels wide marks all 30, so the strip it left is filled
    // with background again.
    const QRect area = drawn | part.geometry();
    drawn = part.geometry();
    m_dirty += area;
    Q_EMIT changed(area);
}

void FarePanelImage::markAll()
{
    const QRect all(0, 0, kPanelWidth, kPanelHeight);
    m_dirty = all;
    Q_EMIT changed(all);
}

void FarePanelImage::setNumbering(int16_t scheme, int16_t leadingZero, QWidget* owner)
{
    setTicketNumberLabels(m_labels, scheme, leadingZero, owner);
    labelsChanged();
}

void FarePanelImage::labelsChanged()
{
    for (int k = 1; k <= kSlots; ++k)
        mark(*m_labels[size_t(k)]);
}

void FarePanelImage::setBackground(const QImage& picture)
{
    m_background = picture;
    markAll();
}

void FarePanelImage::setLook(const Options& options, QWidget* owner)
{
    const Options::TicketLabels& labels = options.ticketLabels;
    for (int i = 1; i <= kSlots; ++i)
        m_labels[size_t(i)]->setVisible(labels.shown != 0);
    setNumbering(labels.scheme, labels.leadingZero != 0 ? 1 : 0, owner);
    setDigitColours(options.digitColours);
    setNameLook(options.stopName, true);
}

void FarePanelImage::setDigitColours(const Options::DigitColours& colours)
{
    for (int i = 1; i <= kSlots; ++i)
        paintDigit(*m_slots[size_t(i)], colours);
    for (SegmentDisplay* clock : m_clock)
        paintDigit(*clock, colours);
}

void FarePanelImage::setNameLook(const Options::StopNameLook& look, bool faces)
{
    StopNameDisplay& name = *m_name;
    name.setBackColour(look.back);
    name.setDotColour(look.dots);
    if (faces) {
        name.setFontMode(look.font);
        name.setFontBold(look.bold != 0);
    }
    name.setPrefixMode(look.prefixMode);
    name.setPrefixColour(look.prefixColour);
    name.setPrefixFontMode(look.prefixFont);
    name.setPrefixBold(look.prefixBold != 0);
    // The colours erased the name; it is drawn again in the new look.
    m_nameShown = false;
}

void FarePanelImage::blankSlots()
{
    for (int i = 1; i <= kSlots; ++i)
        m_slots[size_t(i)]->setValue(QStringLiteral(" "));
}

void FarePanelImage::setSlotFormats(const std::array<SlotFormat, 40>& formats)
{
    for (int s = 1; s <= kSlots; ++s) {
        SegmentDisplay& d = *m_slots[size_t(s)];
        const SlotFormat& f = formats[size_t(s - 1)];
        if (d.shift() == f.shift && d.zeroMode() == f.zeroMode && d.fillZero() == f.fillZero) continue;
        const QVariant value = d.value();
        d.setShift(f.shift);
        d.setFillZero(f.fillZero);
        d.setZeroMode(f.zeroMode);
        // Assigning the value again draws it in the new style.
        d.setValue(value);
    }
}

void FarePanelImage::setScroll(int32_t speed, int32_t pause)
{
    m_name->setSpeed(int16_t(speed));
    m_name->setScrollPause(pause);
}

void FarePanelImage::setBacklightLook(const QImage& picture, int32_t labelColour)
{
    setBackground(picture);
    setLabelColour(labelColour);
}

void FarePanelImage::setLabelColour(int32_t colour)
{
    for (int k = 1; k <= kSlots; ++k)
        setTextColour(*m_labels[size_t(k)], colour);
}

void FarePanelImage::setClockShown(bool shown)
{
    for (SegmentDisplay* clock : m_clock)
        clock->setVisible(shown);
}

bool FarePanelImage::clockShown() const
{
    return !m_clock[0]->isHidden();
}

void FarePanelImage::showClock(int hours, int minutes)
{
    m_clock[0]->setValue(hours);
    m_clock[1]->setValue(minutes);
}

int32_t FarePanelImage::editSlotStyle(int slot, QWidget* owner)
{
    if (slot < 1 || slot > kSlots) return 0;
    SegmentDisplay& chosen = *m_slots[size_t(slot)];
    const int32_t result = chosen.editStyle(owner);
    // The dialog changed the slot itself: its value is drawn in the new style.
    if (result == 1) chosen.setValue(chosen.value());
    return result;
}

void FarePanelImage::setScrollClock(std::function<int64_t()> clock)
{
    m_name->setScrollClock(std::move(clock));
}

void FarePanelImage::runDueScrollPasses()
{
    m_name->runDuePasses();
}

void FarePanelImage::showSlots(const FareFrame& frame)
{
    // Only what changed since the last frame is written: a slot the frames
    // leave alone keeps what it shows, a value written by hand too.
    const bool all = !m_slotsWritten || m_written.cleared;
    if (frame.cleared) {
        if (!(m_slotsWritten && m_written.cleared))
            for (int s = 1; s <= kSlots; ++s)
                m_slots[size_t(s)]->blankAll();
    } else {
        for (int s = 1; s <= kSlots; ++s) {
            const QVariant& value = frame.slots[size_t(s)];
            if (!all && value == m_written.slots[size_t(s)]) continue;
            SegmentDisplay& digit = *m_slots[size_t(s)];
            if (value.isValid())
                digit.setValue(value);
            else
                digit.blankAll();
        }
    }
    m_written = frame;
    m_slotsWritten = true;
}

void FarePanelImage::showName(const StopNameShow& shown)
{
    // The name in its own prefix mode; the display keeps the chosen mode for
    // what it draws later.
    StopNameDisplay& name = *m_name;
    const int16_t kept = name.prefixMode();
    name.setPrefixMode(shown.prefixMode);
    name.setStopName(shown.text);
    name.setPrefixMode(kept);
    m_nameShown = true;
}

void FarePanelImage::showFrame(const FareFrame& frame)
{
    const bool nameChanged = !m_nameShown || !(frame.name == m_frame.name);
    const bool clearing = frame.cleared && !m_frame.cleared;
    m_frame = frame;
    if (!m_lampTest) showSlots(frame);
    if (clearing)
        for (SegmentDisplay* clock : m_clock)
            clock->setValue(QString());
    // Display clear shows no name, unless one is set again on it.
    if (nameChanged) showName(frame.name);
    if (frame.keptPrefixMode >= 0) m_name->setPrefixMode(frame.keptPrefixMode);
}

void FarePanelImage::showLampTest(bool on)
{
    // An end without a start ends nothing.
    if (!on && !m_lampTest) return;
    m_lampTest = on;
    if (!on) {
        // Every slot 0, as the trip's frame after the lamp test has them.
        FareFrame zeros = m_frame;
        for (int s = 1; s <= kSlots; ++s)
            zeros.slots[size_t(s)] = 0;
        m_slotsWritten = false;
        showSlots(zeros);
        m_frame.slots = zeros.slots;
        return;
    }
    for (int s = 1; s <= kSlots; ++s)
        m_slots[size_t(s)]->lightAll();
}

const QImage& FarePanelImage::image()
{
    if (m_image.isNull()) {
        m_image = QImage(kPanelWidth, kPanelHeight, QImage::Format_RGB32);
        // A new QImage has undefined pixels, so the whole rectangle must be composed, whatever was
        // marked so far.
        m_dirty = m_image.rect();
    }
    if (!m_dirty.isEmpty()) compose();
    return m_image;
}

void FarePanelImage::compose()
{
    QPainter p(&m_image);
    paint(p, m_dirty);
    m_dirty = QRegion();
}

// One rectangle of the area at a time, and no clip for the pictures: a big
// image blended through a clip of many rectangles goes span by span, and
// the raster engine hands long runs of spans to its thread pool, which
// costs more than the blend itself.
void FarePanelImage::paint(QPainter& p, const QRegion& area) const
{
    const QRect bounds = area.boundingRect();
    QVarLengthArray<ShownPart, 96> parts;
    // In the order they were made.
    for (QObject* child : m_holder->children()) {
        auto* part = qobject_cast<QWidget*>(child);
        if (part && !part->isHidden() && overlaps(bounds, part->geometry())) parts.append(shownPart(*part));
    }
    for (const QRect& r : area) {
        const bool hidden = std::any_of(parts.cbegin(), parts.cend(),
                                        [&r](const ShownPart& part) { return part.opaque.contains(r); });
        if (!hidden) paintFace(p, m_background, r);
        for (const ShownPart& part : parts)
            if (overlaps(r, part.place)) paintPart(p, part, r & part.place);
    }
}

} // namespace q58
