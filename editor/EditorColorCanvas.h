#pragma once
// The canvas as the colour tool sees it: the editor's own show, selection and
// redraw routines in place of the player's.

#include "FrmColor.h"

#include <functional>

class frmPic;

class EditorColorCanvas : public ColorToolCanvas
{
public:
    explicit EditorColorCanvas(frmPic &canvas);

    void ShowObj(bool Show) override;
    void ButtonAdj(bool Show) override;
    // Names the cache from "-00" again before the rebuild, so that the next
    // opening of the panel reads the faces built now and not older ones.
    void DeskUpdate(bool Rebuild) override;
    void DeskTopRef() override {}
    // The editor's own save: what the user did not change is written as it was read.
    bool SaveDefinition() override { return writeDefinition && writeDefinition(); }
    std::function<bool()> writeDefinition;
    // 恢復原始設定 lays the built-in layout as the editor lays every definition, so that the
    // record of what a save writes back is the built-in layout's.
    void RestoreDefinition(const QString &file) override
    {
        if (restoreDefinition)
            restoreDefinition(file);
    }
    std::function<void(const QString &)> restoreDefinition;

private:
    frmPic &m_canvas;
};
