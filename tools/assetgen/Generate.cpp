/*
 * Runs the picture, cursor, icon and sound makers in a fixed order and encodes each result into a
 * path with its bytes. Nothing is written to disk here. DocsRender.cpp loads files by these same
 * paths, so a rename has to be made in both places.
 */
#include "Generate.h"

#include "BmpWriter.h"
#include "ButtonPictures.h"
#include "Cursors.h"
#include "Icon.h"
#include "Landscape.h"
#include "PngWriter.h"
#include "Sounds.h"
#include "WavWriter.h"

namespace assetgen {

std::vector<GeneratedFile> GenerateAssets() {
    std::vector<GeneratedFile> files;
    const LandscapePictures landscape = MakeLandscape();
    files.push_back({"pictures/Landscape.bmp", EncodeBmp(landscape.landscape, 8)});
    files.push_back({"pictures/DOGHEAD.bmp", EncodeBmp(landscape.dogHead, 8)});
    files.push_back({"pictures/Start.bmp", EncodeBmp(MakeStartPicture(), 8)});
    files.push_back({"pictures/Reload.bmp", EncodeBmp(MakeReloadPicture(), 8)});
    files.push_back({"pictures/CheckMark.bmp", EncodeBmp(MakeCheckMarkPicture(), 8)});
    const IndexedImage icon = MakeMainIcon();
    // The icon palette has exactly 16 colours, the limit at 4 bits; one more would make EncodeBmp
    // throw.
    files.push_back({"pictures/MAINICON.bmp", EncodeBmp(icon, 4)});
    // The icon for the desktop's menus, which read PNG, in the icon theme's folder layout.
    for (const SizedIcon& sized : MakeDesktopIcons()) {
        const std::string size = std::to_string(sized.size);
        // For size 48 the path is desktop/icons/48x48/apps/varmintix.png.
        files.push_back({"desktop/icons/" + size + "x" + size + "/apps/varmintix.png",
                         EncodePngWithTransparentGround(sized.image)});
    }

    const MonoCursor sight = MakeSightCursor();
    // The cursor palette has two entries, so one bit a pixel is enough and index 1 becomes a set
    // bit.
    files.push_back({"cursors/SIGHT.bmp", EncodeBmp(sight.bitmap, 1)});
    files.push_back({"cursors/SIGHT-mask.bmp", EncodeBmp(sight.mask, 1)});
    const MonoCursor reload = MakeReloadCursor();
    files.push_back({"cursors/RELOAD.bmp", EncodeBmp(reload.bitmap, 1)});
    files.push_back({"cursors/RELOAD-mask.bmp", EncodeBmp(reload.mask, 1)});

    for (const SoundCue& cue : MakeSounds())
        files.push_back({"sounds/" + cue.name + ".wav", EncodeWav(cue.samples)});
    return files;
}

} // namespace assetgen
