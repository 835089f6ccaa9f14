#pragma once
// Heavy headers that almost every translation unit includes.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include <QtCore>
#include <QtGui>
#include <QtWidgets>
