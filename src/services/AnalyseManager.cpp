#include "services/AnalyseManager.h"

#include "engine/log/Log.h"

void AnalyseManager::SetValue(const std::string& key, const std::string& value) {
    engine::Log::Info("setValue:" + key + "," + value);
}
