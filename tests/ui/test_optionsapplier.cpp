// Applying the options to the fare panel: the label steps and the backlight
// that follows them, the stop-name properties in their order, and OK.
#include "AppFixture.h"
#include "FakeModal.h"
#include "QuietProgram.h"
#include "app/ControlPanel.h"
#include "controls/StopNameDisplay.h"
#include "panel/FarePanel.h"
#include "panel/PanelPicture.h"
#include "platform/WidgetColours.h"
#include "settings/OptionsDialog.h"
#include "settings/OptionsStore.h"
#include "trip/TripSession.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace q58;

namespace {

constexpr int32_t kLabelColour[3] = {0x0000AA, 0x00BB00, 0xCC0000};
const QColor kBuiltIn[3] = {QColor(0x20, 0x20, 0x20), QColor(0x40, 0x60, 0x80), QColor(0x90, 0x30, 0x10)};

QImage filled(int w, int h, const QColor& c)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(c);
    return img;
}

// The text colours a label takes, one entry per change, in order.
class ColourRecorder : public QObject
{
public:
    // Label k's colour, each time the panel redraws it in another one.
    ColourRecorder(const FarePanelImage& image, int k)
        : m_label(&image.ticketLabel(k)), m_last(foreColour(m_label))
    {
        connect(&image, &FarePanelImage::changed, this, [this](const QRect& area) {
            if (!area.intersects(m_label->geometry())) return;
            const int c = foreColour(m_label);
            if (c != m_last) colours.append(c);
            m_last = c;
        });
    }
    QList<int> colours;

private:
    const QLabel* m_label;
    int m_last;
};

struct DigitColours
{
    int32_t back, unlit, lit;
    friend bool operator==(const DigitColours&, const DigitColours&) = default;
};

DigitColours coloursOf(const SegmentDisplay& d)
{
    return {d.backColour(), d.unlitColour(), d.litColour()};
}

// A colour picker answer that chooses colour.
std::function<int32_t(int32_t&, CustomColours&)> choose(int32_t colour)
{
    return [colour](int32_t& c, CustomColours&) {
        c = colour;
        return 1;
    };
}

} // namespace

class TestSetProp : public QObject
{
    Q_OBJECT
    test::QuietProgram m_program;
    std::optional<test::AppFixture> m_app;

    FarePanel& panel() { return m_app->farePanel(); }
    OptionsDialog& option() { return m_app->optionsDialog(); }
    ControlPanel& ctl() { return m_app->controlPanel(); }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_program.start()); }
    void init()
    {
        m_app.emplace();
        panel().setBuiltInPictures(
            {filled(711, 344, kBuiltIn[0]), filled(711, 344, kBuiltIn[1]), filled(711, 344, kBuiltIn[2])});
        m_app->editOptions([](Options& o) {
            for (std::size_t s = 0; s < 3; ++s)
                o.ticketLabels.colourByBacklight[s] = kLabelColour[s];
        });
        ctl();
    }
    void cleanup() { m_app.reset(); }

    // New options give the labels the colour of the backlight state the
    // operator chose, in one change, and its picture.
    void labelColourThenBacklight_data()
    {
        QTest::addColumn<int>("state");
        QTest::newRow("OFF") << 0;
        QTest::newRow("ON1") << 1;
        QTest::newRow("ON2") << 2;
    }
    void labelColourThenBacklight()
    {
        QFETCH(int, state);
        constexpr int32_t kNewColour[3] = {0x0000A0, 0x00B000, 0xC00000};
        test::FakeModal modal;
        m_app->trip().setBacklight(int16_t(state));
        m_app->editOptions([&kNewColour](Options& o) {
            for (std::size_t s = 0; s < 3; ++s)
                o.ticketLabels.colourByBacklight[s] = kNewColour[s];
        });
        const ColourRecorder recorder(panel().panelImage(), 1);
        m_app->options().apply();
        QCOMPARE(recorder.colours, QList<int>{kNewColour[state]});
        QCOMPARE(panel().picture().pixelColor(0, 0), kBuiltIn[state]);
        for (int k = 1; k <= 40; ++k)
            QCOMPARE(foreColour(&panel().panelImage().ticketLabel(k)), kNewColour[state]);
    }

    // Hidden labels still get their texts and colours.
    void labelsShownOrHidden_data()
    {
        QTest::addColumn<bool>("use");
        QTest::newRow("checked") << true;
        QTest::newRow("unchecked") << false;
    }
    void labelsShownOrHidden()
    {
        QFETCH(bool, use);
        test::FakeModal modal;
        m_app->editOptions([use](Options& o) {
            o.ticketLabels.shown = use ? 1 : 0;
            o.ticketLabels.scheme = 3; // the word "な し", then 2..40
            o.ticketLabels.leadingZero = 1;
        });
        m_app->trip().setBacklight(1);
        m_app->options().apply();

        for (int k = 1; k <= 40; ++k) {
            const QLabel* l = &panel().panelImage().ticketLabel(k);
            QCOMPARE(l->isHidden(), !use);
            QCOMPARE(foreColour(l), kLabelColour[1]);
        }
        QCOMPARE(panel().panelImage().ticketLabel(1).text(), QStringLiteral("な し"));
        QCOMPARE(panel().panelImage().ticketLabel(2).text(), QStringLiteral("０２"));
        QCOMPARE(panel().panelImage().ticketLabel(40).text(), QStringLiteral("４０"));
        QVERIFY(panel().panelImage().ticketLabel(0).isHidden());
        // Label 0 is no ticket's: the numbering leaves it without a text.
        QCOMPARE(panel().panelImage().ticketLabel(0).text(), QString());
        QVERIFY(modal.messages.isEmpty());
    }

    // The stop-name display gets its eight properties in order; lists
    // without a selection, as at a first start, pass -1.
    void stopNameProperties_data()
    {
        QTest::addColumn<bool>("chosen");
        QTest::newRow("first start") << false;
        QTest::newRow("chosen") << true;
    }
    void stopNameProperties()
    {
        QFETCH(bool, chosen);
        test::FakeModal modal;
        if (chosen)
            m_app->editOptions(
                [](Options& o) { o.stopName = {0x102030, 0x405060, 4, 1, 2, 0x708090, 3, 1}; });
        const StopNameDisplay& name = panel().panelImage().stopName();
        m_app->options().apply();

        QCOMPARE(name.backColour(), chosen ? 0x102030 : 0x808080);
        QCOMPARE(name.dotColour(), chosen ? 0x405060 : 0x00FFFF);
        QCOMPARE(name.prefixColour(), chosen ? 0x708090 : 0x00FFFF);
        QCOMPARE(name.fontMode(), int16_t(chosen ? 4 : -1));
        QCOMPARE(name.prefixFontMode(), int16_t(chosen ? 3 : -1));
        // The display itself turns an unknown prefix mode into none.
        QCOMPARE(name.prefixMode(), int16_t(chosen ? 2 : 0));
        QCOMPARE(name.fontBold(), chosen);
        QCOMPARE(name.prefixBold(), chosen);
    }

    // Colour buttons of the open dialog change nothing on the panel until
    // OK; OK paints every fare slot and both clock digits, never the spare,
    // and hides the dialog.
    void okAppliesDigitColours()
    {
        test::FakeModal modal;
        // The hidden spare keeps its own colours.
        const SegmentDisplay& zero = panel().panelImage().slot(0);
        const DigitColours spare = coloursOf(zero);
        const DigitColours before = coloursOf(panel().panelImage().slot(1));

        const DigitColours chosen{0x112233, 0x445566, 0x778899};
        modal.colourAnswers.push_back(choose(chosen.back));
        modal.colourAnswers.push_back(choose(chosen.unlit));
        modal.colourAnswers.push_back(choose(chosen.lit));
        option().show();
        QVERIFY(option().isVisible());
        for (ColourButton* b : option().digitColourButtons)
            b->click();
        QCOMPARE(coloursOf(*option().digitPreview), chosen);
        QCOMPARE(coloursOf(panel().panelImage().slot(40)), before);
        QCOMPARE(m_app->options().options().digitColours.back, 0x808080);

        option().okButton->click();
        QVERIFY(!option().isVisible());
        for (int i = 1; i <= 40; ++i)
            QCOMPARE(coloursOf(panel().panelImage().slot(i)), chosen);
        QCOMPARE(coloursOf(panel().panelImage().clockDigit(0)), chosen);
        QCOMPARE(coloursOf(panel().panelImage().clockDigit(1)), chosen);
        QCOMPARE(coloursOf(zero), spare);
    }

    // Closed, the dialog follows the store; opening shows the options in
    // force, whatever it last held; OK writes the edits to the store once
    // and has the display take them.
    void openLoadsAndOkWrites()
    {
        test::FakeModal modal;
        OptionsDialog& o = option();
        OptionsStore& store = m_app->options();
        m_app->editOptions([](Options& x) { x.folders.fares = QStringLiteral("/運賃"); });
        QCOMPARE(o.folderEdits[0]->text(), QStringLiteral("/運賃"));
        o.folderEdits[0]->setText(QStringLiteral("stale"));
        o.show();
        QCOMPARE(o.folderEdits[0]->text(), QStringLiteral("/運賃"));

        const QSignalSpy changed(&store, &OptionsStore::changed);
        const QSignalSpy applied(&store, &OptionsStore::applied);
        o.folderEdits[1]->setText(QStringLiteral("/放送"));
        QCOMPARE(store.options().folders.announcements, QString());
        o.okButton->click();
        QCOMPARE(changed.size(), 1);
        QCOMPARE(applied.size(), 1);
        QCOMPARE(store.options().folders.announcements, QStringLiteral("/放送"));
        QCOMPARE(store.options().folders.fares, QStringLiteral("/運賃"));
        QVERIFY(modal.messages.isEmpty());
    }

    // OK applies the selected backlight again, so a picture file edited
    // since shows without pressing a backlight button.
    void okReappliesBacklight()
    {
        test::FakeModal modal;
        QTemporaryDir dir;
        const QString path = dir.filePath("mine.bmp");
        QVERIFY(filled(4, 4, Qt::yellow).save(path, "BMP"));
        m_app->trip().setBacklight(1);
        option().pictureModeButtons[1]->setChecked(true);
        option().userPictureButtons[1]->setChecked(true);
        option().userPictureEdits[1]->setText(path);
        option().okClicked();
        QCOMPARE(panel().picture().pixelColor(0, 0), QColor(Qt::yellow));

        QVERIFY(filled(4, 4, Qt::magenta).save(path, "BMP"));
        option().okClicked();
        QCOMPARE(panel().picture().pixelColor(0, 0), QColor(Qt::magenta));
        QCOMPARE(panel().picture().pixelColor(4, 0), kPanelGrey);
        QVERIFY(modal.messages.isEmpty());
    }
};

QTEST_MAIN(TestSetProp)
#include "test_optionsapplier.moc"
