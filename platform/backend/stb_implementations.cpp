// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
// The one place the single-file libraries' code is compiled.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
