#include "FullDisk.h"
#include "SafeFile.h"
#include "SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>

TEST(SettingsStore, StoresTextsPerProductInQtsNativeFile) {
    SettingsStore::set("Pelloran", "Quorvel V1.1", "ButtonTempDir", "/tmp/設定, with comma");
    SettingsStore::set("Pelloran", "Quorvel Editor", "ButtonTempDir", "other");
    EXPECT_EQ(SettingsStore::get("Pelloran", "Quorvel V1.1", "ButtonTempDir", "d"), QStringLiteral("/tmp/設定, with comma"));
    EXPECT_EQ(SettingsStore::get("Pelloran", "Quorvel Editor", "ButtonTempDir", "d"), QStringLiteral("other"));
    EXPECT_EQ(SettingsStore::get("Pelloran", "Quorvel V1.1", "Never", "dflt"), QStringLiteral("dflt"));
    EXPECT_TRUE(QFile::exists(qEnvironmentVariable("XDG_CONFIG_HOME") + "/Pelloran/Quorvel V1.1.conf"));
}

TEST(SettingsStore, KeysAreFoundWithoutRegardToCase) {
    SettingsStore::set("Pelloran", "CaseTest", "ReadMe", "1");
    EXPECT_EQ(SettingsStore::get("Pelloran", "CaseTest", "README", "0"), QStringLiteral("1"));
    SettingsStore::set("Pelloran", "CaseTest", "readme", "2");
    EXPECT_EQ(SettingsStore::keys("Pelloran", "CaseTest"), QStringList{"ReadMe"});
    EXPECT_EQ(SettingsStore::get("Pelloran", "CaseTest", "ReadMe", "0"), QStringLiteral("2"));
    SettingsStore::remove("Pelloran", "CaseTest", "READme");
    EXPECT_EQ(SettingsStore::get("Pelloran", "CaseTest", "ReadMe", "0"), QStringLiteral("0"));
}

TEST(SettingsStore, ABatchSeesThisProgramsWritesAndAnotherProgramsAtItsOpening) {
    SettingsStore::set("Pelloran", "BatchTest", "Volume", "500");
    SettingsStore::Batch batch("Pelloran", "BatchTest");
    EXPECT_EQ(batch.get("VOLUME", "0"), QStringLiteral("500"));
    SettingsStore::set("Pelloran", "BatchTest", "Volume", "600");  // written meanwhile by this program
    EXPECT_EQ(batch.get("Volume", "0"), QStringLiteral("600"));
    ASSERT_TRUE(batch.set("volume", "700"));
    EXPECT_EQ(SettingsStore::get("Pelloran", "BatchTest", "Volume", "0"), QStringLiteral("700"));
    EXPECT_EQ(batch.keys(), QStringList{"Volume"});

    // Another program rewrites the file: the next batch reads what it wrote.
    QFile file(batch.fileName());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("[General]\nVolume=8000\n");
    file.close();
    EXPECT_EQ(SettingsStore::Batch("Pelloran", "BatchTest").get("Volume", "0"), QStringLiteral("8000"));
}

TEST(SettingsStore, EmptyTextsStayEmptyRatherThanDefault) {
    SettingsStore::set("Pelloran", "EmptyTest", "Folder", "");
    EXPECT_EQ(SettingsStore::get("Pelloran", "EmptyTest", "Folder", "dflt"), QString());
}

TEST(SettingsStore, ASaveThatFailsIsReportedAndKeepsTheFile) {
    FullDisk disk;
    if (!disk.mounted()) GTEST_SKIP() << disk.whyNot().toStdString();
    SettingsFolder onTheDisk(disk.path());
    // Two keys: a store left empty by a removal is an empty file, which even a full disk takes.
    ASSERT_TRUE(SettingsStore::set("Pelloran", "FullDisk", {{"SongTempDir", "/old"}, {"ReadMe", "1"}}));
    const QString file = SettingsStore::fileName("Pelloran", "FullDisk");
    ASSERT_TRUE(file.startsWith(disk.path()));
    const QByteArray before = SafeFile::read(file);
    disk.fill();

    EXPECT_FALSE(SettingsStore::set("Pelloran", "FullDisk", "SongTempDir", "/new"));
    EXPECT_FALSE(SettingsStore::remove("Pelloran", "FullDisk", "SongTempDir"));
    EXPECT_EQ(SafeFile::read(file), before);
}

TEST(SettingsStore, AFolderThatCannotBeMadeIsReported) {
    QTemporaryDir dir;
    QFile blocker(dir.filePath("Pelloran"));  // a file where the company folder would go
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    SettingsFolder blocked(dir.path());
    EXPECT_FALSE(SettingsStore::set("Pelloran", "Blocked", "ReadMe", "1"));
    EXPECT_TRUE(SettingsStore::set("Other", "Blocked", "ReadMe", "1"));
}

namespace {

// Saves twelve keys at once, all "a" then all "b", over and over, until the process is killed
// after the given time.
[[noreturn]] void saveUntilKilled(int afterMs) {
    std::thread([afterMs] {
        std::this_thread::sleep_for(std::chrono::milliseconds(afterMs));
        ::kill(::getpid(), SIGKILL);
    }).detach();
    for (int i = 0;; ++i) {
        QList<std::pair<QString, QString>> values;
        for (int k = 0; k < 12; ++k) values.append({QStringLiteral("Key%1").arg(k), i % 2 ? "a" : "b"});
        SettingsStore::set("Pelloran", "Killed", values);
    }
}

}  // namespace

TEST(SettingsStore, CopiesLeftByKilledSavesGoAtTheFirstOpeningUnlessASaveIsUnderWay) {
    QTemporaryDir dir;
    SettingsFolder folder(dir.path());
    QDir(dir.path()).mkpath("Pelloran");
    const QString base = dir.filePath("Pelloran/");
    // A kill at any moment of a save of several keys leaves the keys of one save whole.
    ASSERT_TRUE(SafeFile::write(base + "Killed.conf", "[General]\nKey0=a\nKey1=a\nKey2=a\nKey3=a\nKey4=a\nKey5=a\n"
                                                      "Key6=a\nKey7=a\nKey8=a\nKey9=a\nKey10=a\nKey11=a\n"));
    for (int afterMs = 1; afterMs < 40; afterMs += 5) {
        EXPECT_EXIT(saveUntilKilled(afterMs), ::testing::KilledBySignal(SIGKILL), "");
        const QByteArray saved = SafeFile::read(base + "Killed.conf");
        EXPECT_TRUE(saved.count("=a\n") == 12 || saved.count("=b\n") == 12) << saved.toStdString();
    }

    for (const char* name : {"Leftover.conf", "Leftover.conf.saving-kGFnIN", "Leftover.conf.saving-xvbyci",
                             "Leftover.conf.Backup", "Busy.conf.saving-rbVcks"})
        ASSERT_TRUE(SafeFile::write(base + name, "[General]\nVolume=5\n"));
    ASSERT_TRUE(SafeFile::write(base + "Leftover.conf.lock", "2147483000\n\n\n"));  // its process has ended
    QLockFile saving(base + "Busy.conf.lock");  // another program saves that file right now
    ASSERT_TRUE(saving.lock());

    EXPECT_EQ(SettingsStore::get("Pelloran", "Leftover", "Volume", "0"), QStringLiteral("5"));
    EXPECT_EQ(SettingsStore::get("Pelloran", "Busy", "Volume", "0"), QStringLiteral("0"));
    EXPECT_NE(SettingsStore::get("Pelloran", "Killed", "Key0", "0"), QStringLiteral("0"));
    EXPECT_EQ(QDir(base).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot),
              (QStringList{"Busy.conf.lock", "Busy.conf.saving-rbVcks", "Killed.conf", "Leftover.conf",
                           "Leftover.conf.Backup"}));

    // A save of that file waits for the other program's save to end, then saves: two saves
    // at one moment would each write the store as it read it, and one's keys would be lost.
    std::atomic<bool> done{false}, saved{false};
    std::thread save([&] {
        saved = SettingsStore::set("Pelloran", "Busy", "Volume", "6");
        done = true;
    });
    // Half a second, in which a save that takes no lock ends many times over.
    for (int i = 0; i < 50 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(done) << "saved while another program was saving the file";
    saving.unlock();
    save.join();
    EXPECT_TRUE(saved);
    EXPECT_EQ(SettingsStore::get("Pelloran", "Busy", "Volume", "0"), QStringLiteral("6"));
}
