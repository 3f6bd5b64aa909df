// The package build's stb image reader and writer, compiled here instead of taken from Debian's
// archive (whose one object per header carries every format): PNG only, the one format the game
// reads and writes, and each function in its own section, so the linker drops what is never called.
#define STBI_ONLY_PNG
#define STBI_NO_HDR
#define STBI_NO_LINEAR
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
