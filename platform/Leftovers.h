#pragma once
// What runs of the programs that were killed (or crashed) leave behind and nothing else
// ever removes: temporary copies of files being saved, and the cue sheets' alias folders.
// Their names are ones no user gives a file, so that the rules take exactly these.
// Each clean-up runs at a start and takes only what is ours by name and the user's own.

#include <QString>
#include <QStringList>

namespace Leftovers {

// A safe save's temporary copy of a file named fileName: that name, the mark
// (".saving-"), and six random letters and digits. No user names a file so; a copy the user
// made ("….log.Backup") is kept.
QString saveCopyMark();
bool isSaveCopyName(const QString& name, const QString& fileName);
// The temporary copy of any file.
bool isSaveCopyName(const QString& name);

// Removes the temporary copies of file that saves killed midway left. A copy written in the
// last minute is kept: another program may be saving the file at this moment.
void removeSaveCopies(const QString& file);
// The same for the copies of every file in the folder, and in its subfolders with
// subfolders: for a folder whose files a killed run may have been saving (the system
// INI files, a song library).
void removeSaveCopiesIn(const QString& folder, bool subfolders = false);
// A program's start: the copies in every folder it writes its files to (not its subfolders),
// each folder once; an empty name (a setting left blank) stands for no folder, never the
// working folder.
void removeSaveCopiesIn(const QStringList& folders);

// Removes the panel definitions ("….INI.saving") that saves killed midway left in the
// panel folder, under the same minute's rule.
void removeUnfinishedPanelSaves(const QString& skinFolder);

// The cue sheets' alias folders ("pelloran-cue-XXXXXX" in the temporary folder) of this run:
// the process holds the lock named here inside the folder while it lives.
QString cueAliasFolderTemplate();
QString cueAliasFolderLockName();
// Removes the alias folders of the user's own that no living process holds.
void removeCueAliasFolders();

}  // namespace Leftovers
