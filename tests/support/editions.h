#pragma once
// The two editions' texts and switches, for the tests of every layer: a
// program links one edition, a test picks the one it needs.
#include "app/texts_en/texts_en.h"
#include "app/texts_zh/texts_zh.h"
