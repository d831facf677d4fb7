// The format in which an edited picture is written.
#pragma once

enum SaveFormat { SAVE_FORMAT_JPEG, SAVE_FORMAT_BMP, SAVE_FORMAT_PNG, SAVE_FORMAT_UNSUPPORTED };
