#pragma once

#include <QString>

// Who a journal record names when nobody said otherwise: the station is this computer, the
// operator the person logged in at it.
namespace StationNames {

QString defaultStation();
QString defaultOperator();

} // namespace StationNames
