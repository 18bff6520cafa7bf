// The options dialog's pickers: what each asks for, that only a choice
// replaces a text, the colour buttons with the run's custom colours, the
// digit preview, and opening a data folder in the file manager.
#include "AppFixture.h"
#include "FakeModal.h"
#include "QuietProgram.h"
#include "panel/FarePanel.h"
#include "settings/FolderOpener.h"
#include "settings/OptionsDialog.h"
#include "settings/OptionsStore.h"
#include "settings/SettingsFile.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

using namespace q58;

namespace {

const QList<FileFilter> kSoundFilters = {{QStringLiteral("Waveサウンド(*.wav)"), QStringLiteral("*.wav")},
                                         {QStringLiteral("MIDIサウンド(*.mid)"), QStringLiteral("*.mid")}};
const QList<FileFilter> kPictureFilters = {{QStringLiteral("ビットマップ(*.bmp)"), QStringLiteral("*.bmp")},
                                           {QStringLiteral("GIF画像(*.gif)"), QStringLiteral("*.gif")},
                                           {QStringLiteral("JPEG画像(*.jpg)"), QStringLiteral("*.jpg")}};

QStringList flatten(const QList<FileFilter>& filters)
{
    QStringList out;
    for (const FileFilter& f : filters)
        out << f.description << f.pattern;
    return out;
}

enum class Picker { Sound, Picture, Folder, Plugin };

struct Target
{
    QPushButton* button;
    QLineEdit* box;
};

Target targetOf(OptionsDialog& o, Picker kind, int index)
{
    switch (kind) {
    case Picker::Sound:
        return {o.soundPickButtons[size_t(index)], o.soundEdits[size_t(index)]};
    case Picker::Picture:
        return {o.userPicturePickButtons[size_t(index)], o.userPictureEdits[size_t(index)]};
    case Picker::Plugin:
        return {o.pluginPickButton, o.pluginEdit};
    case Picker::Folder:
        break;
    }
    return {o.folderPickButtons[size_t(index)], o.folderEdits[size_t(index)]};
}

std::function<int32_t(int32_t&, CustomColours&)> choose(int32_t colour, int32_t* seen)
{
    return [colour, seen](int32_t& c, CustomColours& custom) {
        *seen = c;
        custom[0] = 0x123456; // the picker may keep a custom colour
        c = colour;
        return 1;
    };
}

} // namespace

Q_DECLARE_METATYPE(Picker)

class TestOptionPickers : public QObject
{
    Q_OBJECT
    test::QuietProgram m_program;
    std::optional<test::AppFixture> m_app;
    OptionsDialog& option() { return m_app->optionsDialog(); }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_program.start()); }
    void init() { m_app.emplace(); }
    void cleanup()
    {
        m_app.reset();
        setFolderOpener({});
    }

    // Every picker button, with the filters and title it asks with.
    void pickers_data()
    {
        QTest::addColumn<Picker>("kind");
        QTest::addColumn<int>("index");
        for (int i : {0, 1, 3, 4, 5, 6, 7, 8, 9, 10})
            QTest::addRow("sound %d", i) << Picker::Sound << i;
        for (int i = 0; i < 3; ++i)
            QTest::addRow("picture %d", i) << Picker::Picture << i;
        for (int i = 0; i < 2; ++i)
            QTest::addRow("folder %d", i) << Picker::Folder << i;
    }
    void pickers()
    {
        QFETCH(Picker, kind);
        QFETCH(int, index);
        test::FakeModal modal;
        // The picture frames take clicks only while set one by one.
        if (kind == Picker::Picture) option().pictureModeButtons[1]->setChecked(true);
        const Target t = targetOf(option(), kind, index);
        t.box->setText(QStringLiteral("before"));
        const QString chosen = QStringLiteral("/data/選択/%1").arg(index);
        auto& answers = kind == Picker::Folder ? modal.folderAnswers : modal.fileAnswers;

        answers.push_back(chosen);
        t.button->click();
        QCOMPARE(t.box->text(), chosen);
        // Cancelled: the text stays.
        t.button->click();
        QCOMPARE(t.box->text(), chosen);

        if (kind == Picker::Folder) {
            QCOMPARE(modal.folderPrompts,
                     (QList<QString>(2, QStringLiteral("フォルダーを選択してください"))));
            QVERIFY(modal.fileRequests.isEmpty());
            return;
        }
        QCOMPARE(modal.fileRequests.size(), 2);
        for (const auto& r : modal.fileRequests) {
            QCOMPARE(r.title, kind == Picker::Sound ? QStringLiteral("サウンドの選択")
                                                    : QStringLiteral("パネル画像の選択"));
            QCOMPARE(flatten(r.filters), flatten(kind == Picker::Sound ? kSoundFilters : kPictureFilters));
        }
        QVERIFY(modal.folderPrompts.isEmpty());
    }

    // The settings file keeps texts in CP932: a choice without an exact
    // CP932 form would point elsewhere after a restart, so it is refused at
    // once with a warning naming the field, and the box keeps its text.
    void unkeepableChoice_data()
    {
        QTest::addColumn<Picker>("kind");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("field"); // empty: the choice is kept
        QTest::newRow("accent") << Picker::Sound << 0 << "/home/josé/chime.wav"
                                << "系統設定時のサウンド";
        QTest::newRow("wave dash reads back as full-width tilde") << Picker::Sound << 9 << "/data/波〜線.wav"
                                                                  << "送り・戻し時のサウンド「2」の場合";
        QTest::newRow("beyond the BMP") << Picker::Sound << 3 << "/data/😀.wav"
                                        << "放送前のサウンド（常に）";
        QTest::newRow("picture") << Picker::Picture << 1 << "/home/josé/on1.gif"
                                 << "ON1の画像";
        QTest::newRow("folder") << Picker::Folder << 1 << "/home/josé"
                                << "放送用データ(*****Tp.csv)のあるフォルダー";
        QTest::newRow("plug-in") << Picker::Plugin << 0 << "/home/josé/a.4SP"
                                 << "整理券プラグイン";
        QTest::newRow("full-width tilde, circled digit, IBM kanji are kept")
            << Picker::Sound << 5 << "/data/髙田～①.wav"
            << "";
    }
    void unkeepableChoice()
    {
        QFETCH(Picker, kind);
        QFETCH(int, index);
        QFETCH(QString, chosen);
        QFETCH(QString, field);
        test::FakeModal modal;
        if (kind == Picker::Picture) option().pictureModeButtons[1]->setChecked(true);
        // The plug-in frame takes clicks only while the preview is in use.
        if (kind == Picker::Plugin) option().ticketPreviewBox->setChecked(true);
        const Target t = targetOf(option(), kind, index);
        t.box->setText(QStringLiteral("before"));
        (kind == Picker::Folder ? modal.folderAnswers : modal.fileAnswers).push_back(chosen);
        t.button->click();
        if (field.isEmpty()) {
            QCOMPARE(t.box->text(), chosen);
            QVERIFY(modal.messages.isEmpty());
            return;
        }
        QCOMPARE(t.box->text(), QStringLiteral("before"));
        QCOMPARE(modal.messages.size(), 1);
        QCOMPARE(modal.messages[0].icon, MsgIcon::Exclamation);
        QVERIFY2(modal.messages[0].text.contains(QStringLiteral("「%1」: %2").arg(field, chosen)),
                 qPrintable(modal.messages[0].text));
    }

    // Typed paths meet the same check at OK: one warning names every field
    // that cannot be kept, and nothing is applied or stored until they are
    // mended.
    void okRefusesUnkeepableTypedPaths()
    {
        test::FakeModal modal;
        OptionsDialog& o = option();
        const Options before = m_app->options().options();
        o.show();
        o.userPictureEdits[2]->setText(QStringLiteral("/x/josé.gif"));
        o.folderEdits[0]->setText(QStringLiteral("/x/〜"));
        o.okButton->click();
        QVERIFY(o.isVisible());
        QCOMPARE(modal.messages.size(), 1);
        const QString& text = modal.messages[0].text;
        const qsizetype folder = text.indexOf(QStringLiteral("「運賃データ(*.hy3)のあるフォルダー」: /x/〜"));
        const qsizetype picture = text.indexOf(QStringLiteral("「ON2の画像」: /x/josé.gif"));
        QVERIFY2(folder >= 0 && picture > folder, qPrintable(text));
        QVERIFY(m_app->options().options() == before);

        o.userPictureEdits[2]->setText(QStringLiteral("/x/jose.gif"));
        o.folderEdits[0]->setText(QStringLiteral("/x/～"));
        o.okButton->click();
        QVERIFY(!o.isVisible());
        QCOMPARE(modal.messages.size(), 1);
        QCOMPARE(m_app->options().options().panelPictures.userFiles[2], QStringLiteral("/x/jose.gif"));
        QCOMPARE(m_app->options().options().folders.fares, QStringLiteral("/x/～"));
    }

    // Each colour button starts the picker at its own colour with the run's
    // custom colours; a choice sets the button, a cancel leaves it.
    void colourButtons_data()
    {
        QTest::addColumn<QString>("name");
        for (const char* family : {"Command5", "Command8", "Command9"})
            for (int i = 0; i < 3; ++i) {
                const QString n = QStringLiteral("%1(%2)").arg(QLatin1String(family)).arg(i);
                QTest::newRow(qPrintable(n)) << n;
            }
    }
    void colourButtons()
    {
        QFETCH(QString, name);
        test::FakeModal modal;
        auto* button = option().findChild<ColourButton*>(name);
        QVERIFY(button);
        m_app->windows().settingsRecord().customColours = {};
        button->setColour(0x0A0B0C);

        int32_t seen = -1;
        modal.colourAnswers.push_back(choose(0x3C2D1E, &seen));
        button->click();
        QCOMPARE(seen, 0x0A0B0C);
        QCOMPARE(button->colour(), 0x3C2D1E);
        QCOMPARE(m_app->windows().settingsRecord().customColours[0], 0x123456);

        // No answer queued: the picker is cancelled.
        button->click();
        QCOMPARE(modal.colourRequests, 2);
        QCOMPARE(button->colour(), 0x3C2D1E);
    }

    // The preview digit follows the digit colours at once, even after a
    // cancel; the fare panel waits for OK.
    void previewFollowsDigitColours()
    {
        test::FakeModal modal;
        OptionsDialog& o = option();
        o.digitColourButtons[0]->setColour(0x010101);
        o.digitColourButtons[2]->setColour(0x030303);
        const int32_t panelBack = m_app->farePanel().panelImage().slot(1).backColour();
        int32_t seen = 0;
        modal.colourAnswers.push_back(choose(0x224466, &seen));
        o.digitColourButtons[1]->click();
        QCOMPARE(o.digitPreview->backColour(), 0x010101);
        QCOMPARE(o.digitPreview->unlitColour(), 0x224466);
        QCOMPARE(o.digitPreview->litColour(), 0x030303);
        QCOMPARE(m_app->farePanel().panelImage().slot(1).backColour(), panelBack);

        o.digitColourButtons[0]->setColour(0x050505);
        o.digitColourButtons[0]->click(); // cancelled
        QCOMPARE(o.digitPreview->backColour(), 0x050505);
        QCOMPARE(m_app->options().options().digitColours, Options::DigitColours{});
    }

    // Only an existing folder is handed to the desktop, as an absolute
    // local URL; anything else does nothing and says nothing.
    void openFolder_data()
    {
        QTest::addColumn<QString>("relative"); // under a fresh folder; empty: the text box empty
        QTest::addColumn<bool>("opened");
        QTest::newRow("folder") << "data" << true;
        QTest::newRow("folder with spaces and kana") << "運賃 データ" << true;
        QTest::newRow("missing folder") << "absent" << false;
        QTest::newRow("a file") << "data/12.hy3" << false;
        QTest::newRow("empty") << "" << false;
    }
    void openFolder()
    {
        QFETCH(QString, relative);
        QFETCH(bool, opened);
        test::FakeModal modal;
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("data")));
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("運賃 データ")));
        QFile hy3(dir.filePath("data/12.hy3"));
        QVERIFY(hy3.open(QIODevice::WriteOnly));
        hy3.close();

        QList<QUrl> urls;
        setFolderOpener([&urls](const QUrl& u) { urls << u; });
        for (int i = 0; i < 2; ++i) {
            const QString path = relative.isEmpty() ? QString() : dir.filePath(relative);
            option().folderEdits[size_t(i)]->setText(path);
            option().openFolderButtons[size_t(i)]->click();
            if (opened) {
                QCOMPARE(urls.size(), 1);
                QCOMPARE(urls.takeFirst(), QUrl::fromLocalFile(path));
            } else {
                QVERIFY(urls.isEmpty());
            }
        }
        QVERIFY(modal.messages.isEmpty());
    }

    void openFolderRelativeToCurrent()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("sub")));
        const QString old = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir.path()));
        QList<QUrl> urls;
        setFolderOpener([&urls](const QUrl& u) { urls << u; });
        option().folderEdits[0]->setText(QStringLiteral("sub"));
        option().openFolderButtons[0]->click();
        QDir::setCurrent(old);
        QCOMPARE(urls, QList<QUrl>{QUrl::fromLocalFile(QDir(dir.path()).absoluteFilePath("sub"))});
    }
};

QTEST_MAIN(TestOptionPickers)
#include "test_option_pickers.moc"
