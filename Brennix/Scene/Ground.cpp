#include "Brennix/Scene/Ground.h"

#include "Brennix/Scene/Heightmap.h"
#include "Brennix/Scene/Scene.h"
#include "Brennix/Scene/TerrainSize.h"
#include "Brennix/Scene/Tile.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Core/ThreadPool.h"
#include "Ferun/Scene/Factory.h"
#include "Ferun/Video/DeletionQueue.h"
#include "Ferun/Video/Indices.h"
#include "Ferun/Video/Mesh.h"
#include "Ferun/Video/MeshManager.h"
#include "Ferun/Video/PrimaryCommandBuffer.h"
#include "Ferun/Video/Texture.h"
#include "Ferun/Video/VertexLayout.h"
#include "Ferun/Video/Vertices.h"
#include "Ferun/Video/Video.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace brennix::scene {

using ferun::core::Vector;

Ground::Model::Model(Scene& scene) : ferun::scene::SimpleModel(&scene)
{
    // The queue "Ground" binds the uniforms for all tiles at once.
    uniformBufferPool = nullptr;
    addRenderQueue("Ground", nullptr);
    std::unique_ptr<ferun::video::Renderable> proxy = getFactory().createRenderableProxy(*this, "SimpleModelOccluder");
    occluder = proxy.get();
    if (occluder != nullptr) {
        // The queue's pipeline reads the grid's layout; the proxy binds only its uniforms.
        occluder->setPipeline(nullptr);
    }
    addRenderQueue("GroundOccluders", std::move(proxy));
}

void Ground::Model::setTerrainMesh(ferun::video::Mesh* value)
{
    setMesh(value);
    if (occluder != nullptr) {
        occluder->setMesh(value);
    }
}

Ground::Ground(Scene& scene) : scene(scene), grid(std::make_shared<ferun::video::Vertices>(scene.getVideo()))
{
    ferun::video::VertexLayout& layout = grid->getLayout();
    layout.addAttribute("vertexPosition", 3);
    layout.addAttribute("vertexNormal", 3);
    layout.addAttribute("vertexTangent", 4);
    scene.getWorld().getTileManager().getListeners().add(*this);
}

Ground::~Ground()
{
    clearFromListeners();
    // The list keeps the freed slots of models removed before (the world's end): they are null.
    for (Model* model : models.getAll()) {
        if (model != nullptr) {
            models.remove(model->getID());
        }
    }
}

const std::vector<float>& Ground::getGrid() const { return grid->getData(); }

Ground::Rectangle Ground::getRectangle(std::uint32_t column, std::uint32_t row, std::uint32_t width)
{
    constexpr std::uint32_t samples = TerrainSize::samplesPerTile;
    Rectangle rectangle{samples * column, samples, samples * row};
    if ((row & 1) != 0) {
        // The odd rows' first tile reaches back to the map's left edge.
        rectangle.firstColumn = column == 0 ? 0 : samples * column + samples / 2;
        rectangle.quads = column == 0 ? samples + samples / 2 : samples;
    } else if (column + 1 == width) {
        // The even rows' last tile reaches on to the right edge.
        rectangle.quads = samples + samples / 2;
    }
    return rectangle;
}

std::vector<std::uint32_t> Ground::getStripIndices(const Rectangle& rectangle, std::uint32_t samplesX)
{
    std::vector<std::uint32_t> indices;
    indices.reserve(std::size_t(TerrainSize::samplesPerTile) * (2 * (rectangle.quads + 1) + 2));
    for (std::uint32_t k = 0; k < TerrainSize::samplesPerTile; ++k) {
        const std::uint32_t row = rectangle.firstRow + k;
        if (k > 0) {
            // Two degenerate triangles join the rows.
            indices.push_back(indices.back());
            indices.push_back((row + 1) * samplesX + rectangle.firstColumn);
        }
        for (std::uint32_t x = rectangle.firstColumn; x <= rectangle.firstColumn + rectangle.quads; ++x) {
            indices.push_back((row + 1) * samplesX + x);
            indices.push_back(row * samplesX + x);
        }
    }
    return indices;
}

std::string Ground::getMeshName(const world::Tile& tile) { return "Ground" + tile.getPositionKey(); }

void Ground::build()
{
    ferun::core::logger.log("Building ground ...");
    ferun::video::Video& video = scene.getVideo();
    const ferun::video::Texture& heightmap = scene.getHeightmap().getTarget();
    const std::vector<std::uint8_t>& bytes = heightmap.getPixels();
    const Vector& size = heightmap.getSize();
    const auto width = static_cast<std::uint32_t>(std::max(0.0f, size.x));
    const auto height = static_cast<std::uint32_t>(std::max(0.0f, size.y));
    fillGrid(bytes, width, height, grid->getData());
    samplesX = width;
    samplesY = height;
    {
        ferun::video::PrimaryCommandBuffer commandBuffer(video);
        commandBuffer.setTrackingFrame(false);
        commandBuffer.build();
        commandBuffer.begin();
        grid->build(commandBuffer);
        commandBuffer.end();
        commandBuffer.submit();
    }

    const TerrainSize terrain = TerrainSize::of(scene.getWorld());
    for (const world::Tile* tile : scene.getWorld().getTileManager().getEntities()) {
        const Vector& gridPosition = tile->getGridPosition();
        const auto column = static_cast<std::uint32_t>(std::max(0.0f, gridPosition.x));
        const auto row = static_cast<std::uint32_t>(std::max(0.0f, gridPosition.y));
        // A tile outside the drawn map (cut to the terrain's limit) keeps the fallback mesh.
        if (!terrain.contains(column, row) || samplesX != terrain.samplesX() || samplesY != terrain.samplesY()) {
            continue;
        }
        auto mesh = std::make_unique<ferun::video::Mesh>(video, getMeshName(*tile));
        mesh->setPrimitiveTopology(ferun::video::PrimitiveTopology::TRIANGLE_STRIP);
        mesh->setVertices(grid, false);
        mesh->getIndices()->getData() = getStripIndices(getRectangle(column, row, terrain.width), samplesX);
        ferun::video::Mesh* made = video.getMeshManager().insert(getMeshName(*tile), std::move(mesh));
        if (Model* model = models.find(tile->getID())) {
            model->setTerrainMesh(made);
        }
    }
}

void Ground::fillGrid(const std::vector<std::uint8_t>& bytes, std::uint32_t width, std::uint32_t height,
                      std::vector<float>& data)
{
    FERUN_ASSERT_MSG(bytes.size() >= std::size_t(width) * height, "the heightmap holds one byte a sample");
    data.assign(std::size_t(width) * height * stride, 0.0f);
    // Rows on the pool's workers, positions first, then normals and tangents from the finished
    // positions: every row writes only its own samples, so the grid is the same whatever the
    // workers.
    ferun::core::ThreadPool& pool = ferun::core::ThreadPool::getShared();
    pool.forEach(height, pool.getThreadCount(), [&](std::size_t row) {
        const auto j = static_cast<std::uint32_t>(row);
        for (std::uint32_t i = 0; i < width; ++i) {
            float* sample = data.data() + (std::size_t(j) * width + i) * stride;
            sample[0] = TerrainSize::sampleSpacingX * static_cast<float>(i);
            sample[1] = TerrainSize::sampleSpacingY * static_cast<float>(j);
            sample[2] = static_cast<float>(bytes[std::size_t(height - 1 - j) * width + i]) / 255.0f * 128.0f - 64.0f;
        }
    });
    const auto at = [&](std::uint32_t i, std::uint32_t j) {
        const float* sample = data.data() + (std::size_t(j) * width + i) * stride;
        return Vector(sample[0], sample[1], sample[2], 0);
    };
    pool.forEach(height, pool.getThreadCount(), [&](std::size_t row) {
        const auto j = static_cast<std::uint32_t>(row);
        for (std::uint32_t i = 0; i < width; ++i) {
            Vector tangent = at(std::min(i + 1, width - 1), j) - at(i == 0 ? 0 : i - 1, j);
            Vector bitangent = at(i, std::min(j + 1, height - 1)) - at(i, j == 0 ? 0 : j - 1);
            tangent.w = 0;
            bitangent.w = 0;
            tangent.normalize();
            bitangent.normalize();
            Vector normal = tangent.cross(bitangent);
            normal.normalize();
            float* sample = data.data() + (std::size_t(j) * width + i) * stride;
            sample[3] = normal.x;
            sample[4] = normal.y;
            sample[5] = normal.z;
            sample[6] = tangent.x;
            sample[7] = tangent.y;
            sample[8] = tangent.z;
            sample[9] = 1.0f;
        }
    });
}

Ground::Cell Ground::locate(const Vector& position) const
{
    FERUN_ASSERT_MSG(samplesX > 0 && samplesY > 0, "the ground is built");
    const float u = std::clamp(position.x / TerrainSize::sampleSpacingX, 0.0f, static_cast<float>(samplesX - 1));
    const float v = std::clamp(position.y / TerrainSize::sampleSpacingY, 0.0f, static_cast<float>(samplesY - 1));
    Cell cell{};
    cell.x0 = static_cast<std::uint32_t>(std::floor(u));
    cell.x1 = static_cast<std::uint32_t>(std::ceil(u));
    cell.y0 = static_cast<std::uint32_t>(std::floor(v));
    cell.y1 = static_cast<std::uint32_t>(std::ceil(v));
    cell.fu = u - static_cast<float>(cell.x0);
    cell.fv = v - static_cast<float>(cell.y0);
    return cell;
}

float Ground::getSampleHeight(std::uint32_t column, std::uint32_t row) const
{
    return grid->getData()[(std::size_t(row) * samplesX + column) * stride + 2];
}

float Ground::getHeight(const Vector& position) const
{
    const Cell cell = locate(position);
    const auto blend = [](float a, float b, float f) {
        return static_cast<float>(static_cast<double>(a) * (1.0 - static_cast<double>(f)) + static_cast<double>(f * b));
    };
    const float row0 = blend(getSampleHeight(cell.x0, cell.y0), getSampleHeight(cell.x1, cell.y0), cell.fu);
    const float row1 = blend(getSampleHeight(cell.x0, cell.y1), getSampleHeight(cell.x1, cell.y1), cell.fu);
    return blend(row0, row1, cell.fv);
}

Vector Ground::getPosition(const Vector& position) const { return {position.x, position.y, getHeight(position), 1}; }

Vector Ground::getNormal(const Vector& position) const
{
    const Cell cell = locate(position);
    const std::vector<float>& data = grid->getData();
    const auto normal = [&](std::uint32_t i, std::uint32_t j) {
        const float* sample = data.data() + (std::size_t(j) * samplesX + i) * stride;
        return Vector(sample[3], sample[4], sample[5], 0);
    };
    const auto mix = [](const Vector& a, const Vector& b, float f) {
        return Vector(a.x * (1 - f) + b.x * f, a.y * (1 - f) + b.y * f, a.z * (1 - f) + b.z * f, 0);
    };
    Vector result = mix(mix(normal(cell.x0, cell.y0), normal(cell.x1, cell.y0), cell.fu),
                        mix(normal(cell.x0, cell.y1), normal(cell.x1, cell.y1), cell.fu), cell.fv);
    result.w = 1;
    return result;
}

float Ground::getHeightDifference(const Vector& p, float r) const
{
    const auto height = [this](float x, float y) { return getHeight(Vector(x, y, 0, 1)); };
    return std::max({std::abs(height(p.x - r, p.y + r) - height(p.x + r, p.y - r)),
                     std::abs(height(p.x - r, p.y - r) - height(p.x + r, p.y + r)),
                     std::abs(height(p.x, p.y - r) - height(p.x, p.y + r)),
                     std::abs(height(p.x - r, p.y) - height(p.x + r, p.y))});
}

namespace {

// The point and its four neighbours at distance d along the direction and across it.
std::array<Vector, 5> smoothingPoints(const Vector& p, const Vector& direction, float d)
{
    Vector along(direction.x, direction.y, 0, 0);
    along.normalize();
    Vector across(direction.y, -direction.x, 0, 0);
    across.normalize();
    return {p,
            Vector(p.x + d * along.x, p.y + d * along.y, 0, 1),
            Vector(p.x - d * along.x, p.y - d * along.y, 0, 1),
            Vector(p.x + d * across.x, p.y + d * across.y, 0, 1),
            Vector(p.x - d * across.x, p.y - d * across.y, 0, 1)};
}

} // namespace

Vector Ground::getSmoothedNormal(const Vector& position, const Vector& direction, float d) const
{
    const std::array<Vector, 5> points = smoothingPoints(position, direction, d);
    Vector result(0, 0, 0, 0);
    for (std::size_t index = 0; index < points.size(); ++index) {
        const float weight = index == 0 ? 0.5f : 0.125f;
        const Vector normal = getNormal(points[index]);
        result.x += weight * normal.x;
        result.y += weight * normal.y;
        result.z += weight * normal.z;
    }
    result.w = 1;
    return result;
}

Vector Ground::getSmoothedPosition(const Vector& position, const Vector& direction, float d) const
{
    const std::array<Vector, 5> points = smoothingPoints(position, direction, d);
    float z = 0;
    for (std::size_t index = 0; index < points.size(); ++index) {
        z += (index == 0 ? 0.5f : 0.125f) * getHeight(points[index]);
    }
    return {position.x, position.y, z, 1};
}

void Ground::onMessage(const world::TileAddedMessage& message)
{
    const world::Tile& tile = message.getEntity();
    // Tiles made while no scene tile stands for them (a map being generated before the scene's
    // build) get their model when the build has the world announce them again.
    Tile* sceneTile = scene.getTiles().find(tile.getID());
    if (sceneTile == nullptr) {
        return;
    }
    // A model of an earlier build hangs under the tile that replaced its old one.
    if (Model* existing = models.find(tile.getID())) {
        sceneTile->addComponent(*existing, 0, false);
        return;
    }
    auto model = std::make_unique<Model>(scene);
    model->setTerrainMesh(&scene.getVideo().getMeshManager().get(getMeshName(tile), true));
    Model* added = models.add(std::move(model), tile.getID());
    sceneTile->addComponent(*added, 0, false);
}

void Ground::onMessage(const world::TileRemovedMessage& message)
{
    std::unique_ptr<Model> model = models.remove(message.getEntity().getID());
    if (!model) {
        return;
    }
    ferun::video::Video& video = scene.getVideo();
    if (std::unique_ptr<ferun::video::Mesh> mesh = video.getMeshManager().remove(getMeshName(message.getEntity()))) {
        // Frames in flight may still draw it.
        video.getDeletionQueue().add(std::move(mesh));
    }
}

ferun::video::Mesh& Ground::createMesh(const std::string& name) const
{
    ferun::video::Video& video = scene.getVideo();
    auto mesh = std::make_unique<ferun::video::Mesh>(video, name);
    ferun::video::VertexLayout& layout = mesh->getVertices().getLayout();
    layout.clear();
    layout.addAttribute("vertexPosition", 3);
    layout.addAttribute("vertexTextureCoordinate", 2);
    layout.addAttribute("vertexNormal", 3);
    layout.addAttribute("vertexTangent", 4);
    return *video.getMeshManager().add(std::move(mesh));
}

void Ground::projectMesh(ferun::video::Mesh& target, const ferun::video::Mesh& source, const Vector& position,
                         float angle, float scale, float margin, bool flat, bool keepTangent) const
{
    FERUN_ASSERT_MSG(samplesX > 0 && samplesY > 0, "the ground is built");
    const ferun::video::Vertices& sourceVertices = source.getVertices();
    const std::vector<float>& data = sourceVertices.getData();
    const std::uint32_t sourceStride = sourceVertices.getLayout().getSize();
    const std::uint32_t count = sourceVertices.getCount() / 3 * 3;
    if (count == 0 || sourceStride < 5) {
        return;
    }
    const auto x = [&](std::uint32_t vertex) { return data[std::size_t(vertex) * sourceStride]; };
    const auto y = [&](std::uint32_t vertex) { return data[std::size_t(vertex) * sourceStride + 1]; };
    const auto u = [&](std::uint32_t vertex) { return data[std::size_t(vertex) * sourceStride + 3]; };
    const auto v = [&](std::uint32_t vertex) { return data[std::size_t(vertex) * sourceStride + 4]; };
    // The texture coordinates as a linear function of x and y, from the extreme vertices.
    std::uint32_t minX = 0, maxX = 0, minY = 0, maxY = 0;
    for (std::uint32_t vertex = 1; vertex < count; ++vertex) {
        minX = x(vertex) < x(minX) ? vertex : minX;
        maxX = x(vertex) > x(maxX) ? vertex : maxX;
        minY = y(vertex) < y(minY) ? vertex : minY;
        maxY = y(vertex) > y(maxY) ? vertex : maxY;
    }
    const float du = (u(maxX) - u(minX)) / (x(maxX) - x(minX));
    const float dv = (v(maxY) - v(minY)) / (y(maxY) - y(minY));

    const float radians = angle * 3.1415927f / 180.0f;
    const float cosine = std::cos(radians);
    const float sine = std::sin(radians);
    float lowX = std::numeric_limits<float>::max(), highX = std::numeric_limits<float>::lowest();
    float lowY = lowX, highY = highX;
    for (std::uint32_t vertex = 0; vertex < count; ++vertex) {
        const float sx = x(vertex) * scale;
        const float sy = y(vertex) * scale;
        const float wx = sx * cosine - sy * sine + position.x;
        const float wy = sx * sine + sy * cosine + position.y;
        lowX = std::min(lowX, wx);
        highX = std::max(highX, wx);
        lowY = std::min(lowY, wy);
        highY = std::max(highY, wy);
    }
    const auto column = [this](float value) {
        return static_cast<std::int64_t>(std::clamp(value / TerrainSize::sampleSpacingX, 0.0f, float(samplesX - 1)));
    };
    const auto row = [this](float value) {
        return static_cast<std::int64_t>(std::clamp(value / TerrainSize::sampleSpacingY, 0.0f, float(samplesY - 1)));
    };
    const std::int64_t firstColumn = column(std::floor(lowX / TerrainSize::sampleSpacingX) * TerrainSize::sampleSpacingX);
    const std::int64_t lastColumn = column(std::ceil(highX / TerrainSize::sampleSpacingX) * TerrainSize::sampleSpacingX);
    const std::int64_t firstRow = row(std::floor(lowY / TerrainSize::sampleSpacingY) * TerrainSize::sampleSpacingY);
    const std::int64_t lastRow = row(std::ceil(highY / TerrainSize::sampleSpacingY) * TerrainSize::sampleSpacingY);
    if (firstColumn == lastColumn || firstRow == lastRow) {
        return;
    }

    ferun::video::Vertices& targetVertices = target.getVertices();
    std::vector<float>& out = targetVertices.getData();
    std::vector<std::uint32_t>& indices = target.getIndices()->getData();
    std::uint32_t next = targetVertices.getCount();
    const std::int64_t columns = lastColumn - firstColumn + 1;
    std::vector<std::int64_t> taken(static_cast<std::size_t>(columns * (lastRow - firstRow + 1)), -1);
    const std::vector<float>& samples = getGrid();
    for (std::int64_t sampleRow = firstRow; sampleRow <= lastRow; ++sampleRow) {
        for (std::int64_t sampleColumn = firstColumn; sampleColumn <= lastColumn; ++sampleColumn) {
            const float* sample = &samples[std::size_t(sampleRow * samplesX + sampleColumn) * stride];
            const float gx = sample[0] - position.x;
            const float gy = sample[1] - position.y;
            const float localX = (gx * cosine + gy * sine) / scale;
            const float localY = (-gx * sine + gy * cosine) / scale;
            bool inside = false;
            for (std::uint32_t first = 0; first < count && !inside; first += 3) {
                inside = true;
                for (std::uint32_t edge = 0; edge < 3 && inside; ++edge) {
                    const std::uint32_t a = first + edge;
                    const std::uint32_t b = first + (edge + 1) % 3;
                    const float ex = x(b) - x(a);
                    const float ey = y(b) - y(a);
                    const float length = std::sqrt(ex * ex + ey * ey);
                    const float distance = length > 0 ? ((localY - y(a)) * ex - (localX - x(a)) * ey) / length : 0;
                    inside = distance >= -margin;
                }
            }
            if (!inside) {
                continue;
            }
            taken[std::size_t((sampleRow - firstRow) * columns + (sampleColumn - firstColumn))] = next++;
            const Vector normal = flat ? Vector(0, 0, 1, 0) : Vector(sample[3], sample[4], sample[5], 0);
            Vector tangent = flat ? Vector(1, 0, 0, sample[9]) : Vector(sample[6], sample[7], sample[8], sample[9]);
            if (!flat && !keepTangent) {
                // Rodrigues' turn of the tangent about the sample's normal.
                const float kx = normal.x, ky = normal.y, kz = normal.z;
                const float dot = kx * tangent.x + ky * tangent.y + kz * tangent.z;
                const float cx = ky * tangent.z - kz * tangent.y;
                const float cy = kz * tangent.x - kx * tangent.z;
                const float cz = kx * tangent.y - ky * tangent.x;
                tangent = Vector(tangent.x * cosine + cx * sine + kx * dot * (1 - cosine),
                                 tangent.y * cosine + cy * sine + ky * dot * (1 - cosine),
                                 tangent.z * cosine + cz * sine + kz * dot * (1 - cosine), sample[9]);
            }
            const float vertex[12] = {flat ? gx : sample[0],
                                      flat ? gy : sample[1],
                                      flat ? 2.0f : sample[2] + 2.0f,
                                      u(maxX) + (localX - x(maxX)) * du,
                                      v(maxY) + (localY - y(maxY)) * dv,
                                      normal.x,
                                      normal.y,
                                      normal.z,
                                      tangent.x,
                                      tangent.y,
                                      tangent.z,
                                      tangent.w};
            out.insert(out.end(), std::begin(vertex), std::end(vertex));
        }
    }
    for (std::int64_t sampleRow = firstRow + 1; sampleRow <= lastRow; ++sampleRow) {
        for (std::int64_t sampleColumn = firstColumn + 1; sampleColumn <= lastColumn; ++sampleColumn) {
            const auto at = [&](std::int64_t c, std::int64_t r) {
                return taken[std::size_t((r - firstRow) * columns + (c - firstColumn))];
            };
            const std::int64_t a = at(sampleColumn - 1, sampleRow - 1);
            const std::int64_t b = at(sampleColumn, sampleRow - 1);
            const std::int64_t c = at(sampleColumn, sampleRow);
            const std::int64_t d = at(sampleColumn - 1, sampleRow);
            if (a < 0 || b < 0 || c < 0 || d < 0) {
                continue;
            }
            for (const std::int64_t index : {a, b, c, c, d, a}) {
                indices.push_back(static_cast<std::uint32_t>(index));
            }
        }
    }
}

} // namespace brennix::scene
