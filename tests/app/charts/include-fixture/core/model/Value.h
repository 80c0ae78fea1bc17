#include "statistics/StatisticsService.h"
