#pragma once
#include "core/SceneSingleton.h"

#include <string>

// Interim: the analytics layer arrives with the services work; values are logged.
class AnalyseManager : public SceneSingleton<AnalyseManager> {
public:
    void SetValue(const std::string& key, const std::string& value);
};
