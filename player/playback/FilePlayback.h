#pragma once

#include "FileTransport.h"
#include "PlaybackEngine.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class MciWnd;
class PlaybackHost;
struct PlaybackState;

// Media files through the media window control: the tracks of a video CD and
// other videos (PlayVCD), songs of a folder or play list (PlayMp3, PlayMp31),
// their transport commands (ChkVCD, ChkMP3), and the size and place of the
// video picture (VCDResize, ChkVCDSize). A video plays inside the panel when
// the panel shows its picture area, else in the video window FrmPlay.
class FilePlayback : public FileTransport
{
public:
    explicit FilePlayback(PlaybackEngine &engine);

    void PlayVCD(const QString &file) override;
    void PlayMp3(const QString &folder, int song) override;
    void ChkVCD(int code) override;
    void ChkMP3(int code) override;
    void PlayMp31();
    void VCDResize();
    void ChkVCDSize();
    // The open video goes where the panel shows video now, after the panel's objects were laid
    // out again (another panel, rebuilt key faces, a desktop drag): into the picture area as it
    // is now, or, when the panel took its picture area away or gave it one, over to the video
    // window or back into the panel, at the same place of the same file. The video window
    // stays on the screen only while it shows the video. This is the one place that decides:
    // asked while a start or a clock step is under way (each places or replaces the video
    // itself and lets events run meanwhile), it decides again once they are over.
    void videoFollowsPanel();

    // The panel browser pauses the control that plays as it opens, where it stands; a panel
    // chosen in it resumes that video or song at its place, in whichever control the new
    // panel shows it (what was paused before the browser opened stays paused).
    struct Place
    {
        qint64 position = 0;
        double length = 0;
    };
    Place pauseForBrowser();
    void resumeAfterBrowser();

    // The screen-size class and height in pixels as the sizing uses them.
    int screenClass() const;
    int screenHeight() const;

    // Song and video starts so far: one that began after a moment of interest loaded
    // another medium since.
    quint64 starts() const { return m_starts; }

    // The panel browser holds a song or video start while it is open, when it paused playback
    // as it opened; once it closes, the start it held plays. A browser opened by a display
    // change pauses nothing and holds nothing.
    void playHeldStart();

    // Where VCDResize last placed the video window, in pixels.
    double VideoLeft = 0;
    double VideoTop = 0;
    double LastVideoWidth = 0;

private:
    // ChkVCD and ChkMP3 are one routine; only ChkVCD notes a user's stop.
    void fileTransport(int code, bool video);
    void seekBy(bool forward);
    // Each returns false when a later start began while it waited.
    bool playInVideoWindow(const QString &file, quint64 start);
    bool playInPanel(const QString &file, quint64 start);
    bool playOpened(MciWnd *control, quint64 start);
    void playUnlessHeld(MciWnd *control, quint64 start);
    // PlayVCD from a place of the file (in the control's units), not from its start; a move of
    // the video keeps a resume the browser owes it.
    void playVideoFrom(const QString &file, qint64 from);
    void moveVideo(MciWnd &from);
    // VCDResize's place and size of the video window, from the size as it stands.
    void placeVideoWindow();
    // A start or a clock step is under way: the video's place is not settled yet.
    bool placeUnsettled() const;
    // Asks again once it is settled.
    void decideLater();
    void placeVideo();
    void placeInPanel(MciWnd *control);
    // Songs of a folder entry, or the entry itself; returns the song path.
    QString chooseSong();
    void fillEntryMenu();
    void followSlideFolder(const QString &song);
    void openSong(const QString &song, quint64 start);
    // A song that cannot be played: after a moment to read why, the next one
    // plays, as at the end of a song, until a whole round has failed.
    void moveOnFromFailedSong(quint64 start);
    // The same for a video-CD track that cannot be played (a damaged disc's).
    void moveOnFromFailedTrack(quint64 start);
    // What both share: the failed place, the place that would play next, the kind of
    // medium that must still be playing when the moment is over, and how to play on.
    void moveOnFromFailure(PlaybackEngine::SongPlace failed, PlaybackEngine::SongPlace next, const QString &kind,
                           quint64 start, std::function<void()> playNext);
    // The control a video of the current panel shows on: the panel's own
    // over its picture area, else the video window's.
    MciWnd *videoControl();
    void letEventsRun();

    PlaybackEngine &m_engine;
    PlaybackState &m_state;
    PlaybackHost &m_host;
    // Starts of a song or video so far. A start lets events run while it
    // waits, so a key pressed meanwhile can begin a later one; the earlier
    // start then gives up rather than open its file under the later title.
    quint64 m_starts = 0;
    int m_videoStartsRunning = 0;  // a start places its video itself
    qint64 m_startFrom = 0;        // where the video of the running start plays from
    struct HeldStart
    {
        QPointer<MciWnd> control;
        quint64 start = 0;
    } m_held;                      // the start the open panel browser holds
    bool m_placePending = false;   // the panel changed while the video's place was unsettled
    bool m_placeRetryArmed = false;
    bool m_browserPaused = false;  // the open browser paused playback as it opened
    bool m_resumeOnChoice = false; // and what it paused was playing
    bool m_resumePending = false;  // a choice was made: play on once the video is placed
    // The first of the songs that failed one after another since a song was
    // last chosen or reached by playing on; moving on stops before it.
    std::optional<PlaybackEngine::SongPlace> m_firstFailed;
    bool m_movingOn = false;  // PlayMp3 or PlayVCD is moving on from a failed song or track
};
