#include "app/InitModuleSound.h"

#include "data/Util.h"
#include "engine/media/Audio.h"
#include "engine/platform/FileUtils.h"

using namespace engine;

bool InitModuleSound::Init(float& progress) {
    switch (m_state) {
        case STATE_UNREAD: {
            const std::string text = FileUtils::getInstance()->getStringFromFile(kListFile);
            const std::vector<std::string> lines = Util::spilt(text, "\r\n");
            if (lines.size() <= 1) {
                m_state = STATE_DONE;
                progress = 100.f;
                return true;
            }
            // Line 0 is a header. Every cell counts, empty ones too; an empty
            // line (such as after a final line break) has no cells.
            for (size_t i = 1; i < lines.size(); ++i)
                for (const std::string& cell : Util::spilt(lines[i], ",")) m_names.push_back(cell);
            m_state = STATE_PRELOADING;
            progress = 5.f;
            return false;
        }
        case STATE_PRELOADING: {
            const int count = static_cast<int>(m_names.size());
            if (m_index < count) {
                const std::string& name = m_names[m_index++];
                // The path is built as a string: no name is too long for it.
                Audio::getInstance()->preloadEffect("sound/" + name + ".wav");
                progress = static_cast<float>(m_index * 90 / count + 10);
                return false;
            }
            m_index = 0;
            m_state = STATE_DONE;
            progress = 100.f;
            return true;
        }
        default: return true;
    }
}
