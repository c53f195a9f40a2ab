#include "docs/DocFixture.h"
