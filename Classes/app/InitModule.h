// One loading module of the loading scene: a piece of start-up work cut into
// steps, one step per call, so the scene keeps drawing between steps.
#pragma once

class InitModule {
public:
    // `weight` is the module's share of the loading bar.
    explicit InitModule(float weight) : m_weight(weight) {}
    virtual ~InitModule() = default;
    InitModule(const InitModule&) = delete;
    InitModule& operator=(const InitModule&) = delete;

    // Does one step, writes the module's own progress in percent (0 to 100)
    // and returns true once the module has finished; a finished module is
    // not called again.
    virtual bool Init(float& progress) = 0;
    float GetWeight() const { return m_weight; }

private:
    float m_weight;
};
