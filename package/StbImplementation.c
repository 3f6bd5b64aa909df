// The package build's stb code, compiled here instead of taken from Debian's archive, whose one
// object per header carries everything: the image reader and writer for PNG alone, the one
// format the game reads and writes, and the font rasteriser; each function in a section of its
// own, so that the linker drops what the game never calls.
#define STBI_ONLY_PNG
#define STBI_NO_HDR
#define STBI_NO_LINEAR
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

// With the rectangle packer, as Debian's archive has them in one object: what else needs either
// (the tuning panel's ImGui) finds both here, not a second copy there.
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb_rect_pack.h>
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
