// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
// The PNG writer's code for the sprite sheet tool, which does not link the
// desktop library (where the game's copy is compiled).
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
