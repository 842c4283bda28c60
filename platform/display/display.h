// The display of the platform layer: surfaces, pixel formats, image sheets and drawing. Callers
// include this one header.
#pragma once

#include "platform/display/capture.h"
#include "platform/display/dirty_list.h"
#include "platform/display/draw.h"
#include "platform/display/image_table.h"
#include "platform/display/pixel_shifts.h"
#include "platform/display/surfaces.h"
#include "platform/system/dx_state.h"
