/* The one part of stb the desktop game runs, compiled into it: Debian's libstb.so would bring its
   image, image-writing and Vorbis code along (450 KB on every player's machine) for the glyphs alone. */
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
