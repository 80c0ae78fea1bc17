#include "model/Value.h"
