// The real CD back end (libcdio for the table of contents, libmpv for the
// sound) on a disc image made at test time, since this machine has no drive.
#include "EventWait.h"
#include "CdDrive.h"
#include "Clock.h"
#include "Cp950.h"
#include "LibcdioDrive.h"
#include "MciCommand.h"
#include "MediaBackend.h"
#include "MediaTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class CdImageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensureApplication();
        // Track 1: 2 s; track 2: 1 s of 44.1 kHz stereo sound.
        QString why;
        m_cue = makeAudioCdImage(m_dir.path(), {2, 1}, &why);
        if (m_cue.isEmpty())
            GTEST_SKIP() << why.toStdString();
        m_saved = mediaBackend();
        setMediaBackend(MediaBackend::Real);
        setMediaClock(nullptr);
        mciResetDevices();
    }
    void TearDown() override
    {
        mciResetDevices();
        setCdDrive(nullptr);
        setMediaBackend(m_saved);
    }
    QString ask(const QString &command)
    {
        QString reply;
        mciSendString(command, &reply, 20);
        return reply;
    }

    QTemporaryDir m_dir;
    QString m_cue;
    MediaBackend m_saved = MediaBackend::Simulated;
};

TEST_F(CdImageTest, ReadsTheTableOfContents)
{
    LibcdioDrive drive(QFile::encodeName(m_cue));
    ASSERT_EQ(drive.state(), CdDrive::State::Stopped) << drive.lastError().toStdString();
    EXPECT_TRUE(drive.mediaPresent());
    const QVector<CdTrack> tracks = drive.tracks();
    ASSERT_EQ(tracks.size(), 2);
    EXPECT_EQ(tracks[0].startMs, 0);
    EXPECT_EQ(tracks[0].lengthMs, 2000);
    EXPECT_EQ(tracks[1].startMs, 2000);
    EXPECT_EQ(tracks[1].lengthMs, 1000);
    EXPECT_TRUE(tracks[1].audio);

    // A sheet written on another system names its file by that system's path.
    QFile sheet(m_cue);
    ASSERT_TRUE(sheet.open(QIODevice::ReadOnly));
    const QByteArray text = sheet.readAll().replace("FILE \"", "FILE \"D:\\Rips\\");
    sheet.close();
    ASSERT_TRUE(sheet.open(QIODevice::WriteOnly | QIODevice::Truncate) && sheet.write(text) == text.size());
    sheet.close();
    EXPECT_EQ(LibcdioDrive(QFile::encodeName(m_cue)).tracks().size(), 2);
}

TEST_F(CdImageTest, AnImageIsTakenOutAndPutBackAsByItsTray)
{
    LibcdioDrive drive(QFile::encodeName(m_cue));
    ASSERT_TRUE(drive.play(0, -1)) << drive.lastError().toStdString();
    ASSERT_TRUE(drive.setTrayOpen(true)) << drive.lastError().toStdString();
    EXPECT_EQ(drive.state(), CdDrive::State::TrayOpen);
    EXPECT_FALSE(drive.mediaPresent());
    EXPECT_FALSE(drive.play(0, -1));

    ASSERT_TRUE(drive.setTrayOpen(false));
    EXPECT_EQ(drive.state(), CdDrive::State::Stopped);
    EXPECT_TRUE(drive.mediaPresent());
    EXPECT_EQ(drive.positionMs(), 0);
}

TEST_F(CdImageTest, PlaysTracksThroughTheCommandSet)
{
    // A cue sheet named apart from the data file its FILE line names, as rippers write them.
    const QString sheet = m_dir.filePath("My Album (1).cue");
    ASSERT_TRUE(QFile::rename(m_cue, sheet));
    setCdDrive(std::make_shared<LibcdioDrive>(QFile::encodeName(sheet)));
    EXPECT_EQ(ask("Status CDAudio number of tracks"), "2");
    EXPECT_EQ(mciSendString("Set CDAudio Time format tmsf"), 0);
    EXPECT_EQ(ask("Status CDAudio length Track 2"), "00:01:00");
    ASSERT_EQ(mciSendString("Seek CDAudio to 2"), 0);
    EXPECT_EQ(ask("Status CDAudio position"), "02:00:00:00");
    ASSERT_EQ(mciSendString("Play CDAudio"), 0);
    EXPECT_EQ(ask("Status CDAudio Mode"), "playing");
    ASSERT_TRUE(waitUntil([&] { return ask("Status CDAudio position") > "02:00:00:20"; }, EventWaitMs));
    EXPECT_EQ(ask("Status CDAudio Current Track"), "2");
    // At the end of the disc the position holds at the last track's length.
    ASSERT_TRUE(waitUntil([&] { return ask("Status CDAudio Mode") == "stopped"; }, EventWaitMs));
    EXPECT_EQ(ask("Status CDAudio position").mid(3), "00:01:00");

    ASSERT_EQ(mciSendString("Play CDAudio from 01:00:01 to 01:00:01:40"), 0);
    ASSERT_TRUE(waitUntil([&] { return ask("Status CDAudio Mode") != "playing"; }, EventWaitMs));
    EXPECT_EQ(ask("Status CDAudio Current Track"), "1");

    // A mixed disc, whose sound starts after its data track: the play ends where the position does.
    QString why;
    ASSERT_TRUE(QDir().mkpath(m_dir.filePath("mixed")));
    const QString mixed = makeAudioCdImage(m_dir.filePath("mixed"), {2, 1}, &why, 3);
    ASSERT_FALSE(mixed.isEmpty()) << why.toStdString();
    setCdDrive(std::make_shared<LibcdioDrive>(QFile::encodeName(mixed)));
    ASSERT_EQ(mciSendString("Play CDAudio from 02:00:01 to 02:00:01:40"), 0);
    ASSERT_TRUE(waitUntil([&] { return ask("Status CDAudio position") == "02:00:01:40"; }, EventWaitMs));
    EXPECT_NE(ask("Status CDAudio Mode"), "playing") << "the sound ran on past the end of the play";
    ASSERT_EQ(mciSendString("Seek CDAudio to 3"), 0);
    EXPECT_EQ(ask("Status CDAudio position"), "03:00:00:00") << "held at the end of the play before";
}

TEST_F(CdImageTest, ASheetOfMoreTracksThanADiscHoldsIsRefusedBeforeLibcdioReadsIt)
{
    // Track blocks numbered from 01 again after 99, as a sheet that joins two discs has them:
    // past 99 they would write beyond libcdio's track table.
    QFile bin(m_dir.filePath("many.bin"));
    ASSERT_TRUE(bin.open(QIODevice::WriteOnly) && bin.resize(99 * 3 * 75 * 2352));  // 99 tracks of 3 s
    for (int blocks : {99, 100, 120, 2000}) {
        QByteArray text = "FILE \"many.bin\" BINARY\n";
        for (int i = 0; i < blocks; ++i)
            text += QString::asprintf("  TRACK %02d AUDIO\n    INDEX 01 %02d:%02d:00\n", i % 99 + 1, i % 99 * 3 / 60,
                                      i % 99 * 3 % 60).toLatin1();
        QFile sheet(m_dir.filePath(QStringLiteral("many-%1.cue").arg(blocks)));
        ASSERT_TRUE(sheet.open(QIODevice::WriteOnly) && sheet.write(text) == text.size());
        sheet.close();
        LibcdioDrive drive(QFile::encodeName(sheet.fileName()));
        if (blocks == 99) {
            EXPECT_EQ(drive.tracks().size(), 99) << drive.lastError().toStdString();
            continue;
        }
        EXPECT_EQ(drive.state(), CdDrive::State::NotReady) << blocks;
        EXPECT_TRUE(drive.tracks().isEmpty()) << blocks;
        EXPECT_TRUE(drive.lastError().startsWith("the disc image cannot be read")) << drive.lastError().toStdString();
        EXPECT_FALSE(drive.play(0, -1));
    }
    // The same for a cdrdao table of contents, whose reader libcdio has too.
    for (int blocks : {99, 120}) {
        QByteArray text = "CD_DA\n";
        for (int i = 0; i < blocks; ++i)
            text += "TRACK AUDIO\nFILE \"" + QFile::encodeName(bin.fileName())
                    + QString::asprintf("\" %02d:%02d:00 00:03:00\n", i % 99 * 3 / 60, i % 99 * 3 % 60).toLatin1();
        QFile toc(m_dir.filePath(QStringLiteral("many-%1.toc").arg(blocks)));
        ASSERT_TRUE(toc.open(QIODevice::WriteOnly) && toc.write(text) == text.size());
        toc.close();
        LibcdioDrive drive(QFile::encodeName(toc.fileName()));
        EXPECT_EQ(drive.tracks().size(), blocks == 99 ? 99 : 0) << drive.lastError().toStdString();
    }
    // Its files named from its own folder, as cdrdao writes them (one in UTF-8), read from
    // another current folder; and one whose file is missing.
    ASSERT_TRUE(QFile::link(bin.fileName(), m_dir.filePath("光碟.bin")) && QDir().mkpath(m_dir.filePath("elsewhere")));
    const QString here = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(m_dir.filePath("elsewhere")));
    for (const QString name : {"many.bin", "光碟.bin", "gone.bin"}) {
        const QByteArray text = "CD_DA\nTRACK AUDIO\nFILE \"" + name.toUtf8() + "\" 0 00:03:00\nTRACK AUDIO\nFILE \""
                                + name.toUtf8() + "\" 00:03:00 00:03:00\n";
        QFile toc(m_dir.filePath(name + ".toc"));
        ASSERT_TRUE(toc.open(QIODevice::WriteOnly) && toc.write(text) == text.size());
        toc.close();
        LibcdioDrive drive(QFile::encodeName(toc.fileName()));
        EXPECT_EQ(drive.tracks().size(), name == "gone.bin" ? 0 : 2) << drive.lastError().toStdString();
        EXPECT_TRUE(name != "gone.bin" || drive.lastError().startsWith("the disc image cannot be read"))
            << drive.lastError().toStdString();
    }
    QDir::setCurrent(here);
}

TEST_F(CdImageTest, AnImageOfOneFilePerTrackIsReadAsTheDiscItDescribes)
{
    qputenv("PELLORAN_TEST_CONTROL", "1");  // the engine carries its sound meter
    // An audio CD and a mixed disc (3 s of data first), each track in a file of its own, and
    // the audio CD again as wave files, as rippers write them too.
    QStringList sheets;
    for (int data : {0, 3}) {
        QString why;
        const QString folder = m_dir.filePath(QStringLiteral("split-%1").arg(data));
        ASSERT_TRUE(QDir().mkpath(folder));
        sheets << makeAudioCdImage(folder, {2, 1}, &why, data, true);
        ASSERT_FALSE(sheets.last().isEmpty()) << why.toStdString();
    }
    QByteArray waves;
    for (const QString track : {"01", "02"}) {
        const QString bin = m_dir.filePath("split-0/track" + track + ".bin");
        ASSERT_TRUE(makeMediaWithFfmpeg({"-f", "s16le", "-ar", "44100", "-ac", "2", "-i", bin}, bin.chopped(3) + "wav"));
        waves += "FILE \"track" + track.toLatin1() + ".wav\" WAVE\n  TRACK " + track.toLatin1()
                 + " AUDIO\n    INDEX 01 00:00:00\n";
    }
    QFile waveSheet(m_dir.filePath("split-0/waves.cue"));
    ASSERT_TRUE(waveSheet.open(QIODevice::WriteOnly) && waveSheet.write(waves) == waves.size());
    waveSheet.close();
    sheets << waveSheet.fileName();
    // Files of Chinese names, the sheet in code page 950 (its title holding a byte that is no
    // character there) or in UTF-8 without a mark; and the disc as one file so named.
    for (const QString track : {"01", "02"})
        ASSERT_TRUE(QFile::link(m_dir.filePath("split-0/track" + track + ".bin"),
                                m_dir.filePath(track == "01" ? "split-0/第一首.bin" : "split-0/第二首.bin")));
    const QString chinese = "FILE \"第一首.bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n"
                            "FILE \"第二首.bin\" BINARY\n  TRACK 02 AUDIO\n    INDEX 01 00:00:00\n";
    ASSERT_TRUE(QFile::link(QFileInfo(m_cue).dir().filePath("audio.bin"), m_dir.filePath("光碟.bin")));
    const QList<QPair<QString, QByteArray>> named{{"split-0/cp950.cue", "TITLE \"\xFF\"\n" + Cp950::encode(chinese)},
                                                  {"split-0/utf8.cue", chinese.toUtf8()},
                                                  {"one.cue", chinese.section('\n', 0, 2).replace("第一首", "光碟").toUtf8() + "\n"
                                                                  + "  TRACK 02 AUDIO\n    INDEX 01 00:02:00\n"}};
    for (const auto &[name, text] : named) {
        QFile sheet(m_dir.filePath(name));
        ASSERT_TRUE(sheet.open(QIODevice::WriteOnly) && sheet.write(text) == text.size());
        sheets << sheet.fileName();
    }

    for (const QString &cue : std::as_const(sheets)) {
        const int data = cue.contains("split-3") ? 3 : 0;
        LibcdioDrive drive(QFile::encodeName(cue));
        const QVector<CdTrack> tracks = drive.tracks();
        ASSERT_EQ(tracks.size(), data > 0 ? 3 : 2) << drive.lastError().toStdString();
        EXPECT_EQ(tracks.last().startMs, data * 1000 + 2000);
        EXPECT_EQ(tracks.last().lengthMs, 1000);
        // The last track sounds its own tone (660 Hz): not silence, nor the first file's bytes.
        ASSERT_TRUE(drive.play(tracks.last().startMs, -1)) << drive.lastError().toStdString();
        EXPECT_TRUE(waitUntil([&] { return qAbs(drive.toneHeard() - 660) < 40; }, EventWaitMs)) << drive.toneHeard();
        ASSERT_TRUE(waitUntil([&] { return drive.state() == CdDrive::State::Stopped; }, EventWaitMs));
        EXPECT_EQ(drive.positionMs(), data * 1000 + 3000) << "the play ran to the disc's end";
    }
    qunsetenv("PELLORAN_TEST_CONTROL");
}

} // namespace
