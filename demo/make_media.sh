#!/usr/bin/env bash
# Makes the demo channels' media from test patterns, so that nothing binary
# is kept in the repository:
#   live/ts/    a 32 s loop cut into 2 s MPEG-TS segments, with loop.m3u8
#   live/fmp4/  another loop as 2 s fMP4 segments, init.mp4 and loop.m3u8
#   live/hevc/  a loop of H.265 (HEVC) video as 2 s fMP4 segments, likewise
#   live.flv    a loop as one FLV file (H.264 and AAC), for HTTP-FLV
#   film.mp4    a progressive MP4 with its index first, so it plays at once
#   radio.mp3   30 s of a tune, constant bit rate
# The service turns each loop into an endless live stream and the MP3 into an
# endless radio stream.
#
#   [FFMPEG=path] make_media.sh OUT_DIR
set -euo pipefail
out="$1"
ffmpeg="${FFMPEG:-ffmpeg}"
seconds=30
# The service moves each pass of a live loop on by the loop's length, so
# every track must last exactly that long: 32 s is 800 frames at 25 fps and
# 1500 AAC frames of 1024 samples at 48 kHz. Otherwise a wrap would leave a
# gap or an overlap that the engine's media source trips over.
loop_seconds=32
aac_frames=$((loop_seconds * 48000 / 1024))
mkdir -p "$out/live/ts" "$out/live/fmp4" "$out/live/hevc"

# The picture shows its own time, so a viewer sees a live stream move on and
# where a loop wraps.
clock="drawtext=text='%{pts\:hms}':fontsize=72:fontcolor=white:box=1:boxcolor=black@0.6:x=(w-tw)/2:y=h-th-60"

# A keyframe exactly every 2 s (25 fps) so every segment starts with one and
# lasts the target duration the live playlist promises. Baseline, ultrafast
# and a low rate keep the build quick and software decoding cheap.
video=(-c:v libx264 -preset ultrafast -profile:v baseline -pix_fmt yuv420p
       -b:v 800k -maxrate 800k -bufsize 1600k -g 50 -keyint_min 50 -sc_threshold 0)
# HEVC likewise: a keyframe every 2 s in closed GOPs, no B-frames, so each
# segment decodes on its own and its times start where its frames do. Tagged
# hvc1 (parameter sets in the init segment), the form players of fMP4 expect.
hevc=(-c:v libx265 -preset ultrafast -pix_fmt yuv420p -b:v 800k -maxrate 800k -bufsize 1600k
      -x265-params keyint=50:min-keyint=50:scenecut=0:open-gop=0:bframes=0:log-level=error -tag:v hvc1)
audio=(-c:a aac -b:a 96k -ac 2)

encode() {  # picture tone-Hz output-options...
  local picture="$1" tone="$2"
  shift 2
  "$ffmpeg" -hide_banner -loglevel error -nostdin -y \
    -f lavfi -i "$picture=size=1280x720:rate=25:duration=$seconds" \
    -f lavfi -i "sine=frequency=$tone:beep_factor=4:sample_rate=48000:duration=$seconds" \
    -vf "$clock" "${video[@]}" "${audio[@]}" "$@"
}

# The AAC encoder opens with a frame of priming that decodes to silence, so
# it gives 1501 frames for 1500 frames' worth of samples. That frame goes:
# ADTS carries no timestamps, so the 1500 left are muxed at 0, 1024, …
# and a loop's sound lasts exactly as long as its picture.
tone() {  # tone-Hz output.aac
  "$ffmpeg" -hide_banner -loglevel error -nostdin -y \
    -f lavfi -i "sine=frequency=$1:beep_factor=4:sample_rate=48000:duration=$loop_seconds" \
    "${audio[@]}" -f adts "$2.primed"
  "$ffmpeg" -hide_banner -loglevel error -nostdin -y -i "$2.primed" \
    -c:a copy -bsf:a 'noise=drop=eq(n\,0)' -frames:a "$aac_frames" -f adts "$2"
  rm "$2.primed"
}

live() {  # picture tone-Hz video-options-array output-options...
  local picture="$1" sound="$out/live/tone-$2.aac"
  local -n codec="$3"
  tone "$2" "$sound"
  shift 3
  "$ffmpeg" -hide_banner -loglevel error -nostdin -y \
    -f lavfi -i "$picture=size=1280x720:rate=25:duration=$loop_seconds" -i "$sound" \
    -vf "$clock" "${codec[@]}" -c:a copy "$@"
  rm "$sound"
}

live testsrc2 440 video -f hls -hls_time 2 -hls_list_size 0 -hls_playlist_type vod \
  -hls_segment_filename "$out/live/ts/seg%02d.ts" "$out/live/ts/loop.m3u8"
live smptehdbars 660 video -bsf:a aac_adtstoasc -f hls -hls_time 2 -hls_list_size 0 -hls_playlist_type vod \
  -hls_segment_type fmp4 -hls_fmp4_init_filename init.mp4 \
  -hls_segment_filename "$out/live/fmp4/seg%02d.m4s" "$out/live/fmp4/loop.m3u8"
live gradients 550 hevc -bsf:a aac_adtstoasc -f hls -hls_time 2 -hls_list_size 0 -hls_playlist_type vod \
  -hls_segment_type fmp4 -hls_fmp4_init_filename init.mp4 \
  -hls_segment_filename "$out/live/hevc/seg%02d.m4s" "$out/live/hevc/loop.m3u8"
# A live FLV stream carries no duration or file size: the service sends this
# loop on for ever.
live smptebars 880 video -bsf:a aac_adtstoasc -flvflags no_duration_filesize -f flv "$out/live.flv"
encode testsrc 330 -movflags +faststart "$out/film.mp4"

# A pentatonic tune, a note every half second over a bass an octave down.
# No ID3 tag and no Xing frame: the service repeats the file back to back,
# and a decoder must see nothing but audio frames at each join.
note='if(lt(n,1),0,if(lt(n,2),2,if(lt(n,3),4,if(lt(n,4),7,if(lt(n,5),9,if(lt(n,6),12,if(lt(n,7),9,7)))))))'
tune="st(0,mod(floor(t*2),8));st(1,261.63*pow(2,${note//n/ld(0)}/12));"
tune+="0.3*exp(-4*mod(t,0.5))*sin(2*PI*ld(1)*t)+0.15*sin(PI*ld(1)*t)"
"$ffmpeg" -hide_banner -loglevel error -nostdin -y \
  -f lavfi -i "aevalsrc=exprs='$tune':sample_rate=44100:duration=$seconds" -ac 2 \
  -c:a libmp3lame -b:a 128k -id3v2_version 0 -write_xing 0 "$out/radio.mp3"
