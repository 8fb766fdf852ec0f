<?xml version='1.0' encoding='utf-8'?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="zh_CN">
<context>
    <name>CliText</name>
    <message>
        <source>%1 只能选一个</source>
        <translation>choose only one of %1</translation>
    </message>
    <message>
        <source>、</source>
        <translation>, </translation>
    </message>
    <message>
        <source>缺少源文件</source>
        <translation>missing source file</translation>
    </message>
    <message>
        <source>至少需要 %1 个文件</source>
        <translation>at least %1 files are needed</translation>
    </message>
    <message>
        <source>多余的参数：%1</source>
        <translation>unexpected arguments: %1</translation>
    </message>
    <message>
        <source>--size 的值“%1”不是整数（KB）</source>
        <translation>--size value '%1' is not a whole number (KB)</translation>
    </message>
    <message>
        <source>--duration 的值“%1”不是 时:分:秒</source>
        <translation>--duration value '%1' is not HH:MM:SS</translation>
    </message>
    <message>
        <source>--chapter 的值“%1”不是章节号（从 1 起）</source>
        <translation>--chapter value '%1' is not a chapter number (counting from 1)</translation>
    </message>
    <message>
        <source>--range 的值“%1 %2”不是两个 时:分:秒</source>
        <translation>--range values '%1 %2' are not two times HH:MM:SS</translation>
    </message>
    <message>
        <source>请选择一种分割方式：--size、--duration、--chapter、--chapters-all 或 --range</source>
        <translation>choose how to split: --size, --duration, --chapter, --chapters-all or --range</translation>
    </message>
    <message>
        <source>join 需要 -o 输出文件</source>
        <translation>join needs an output file: -o FILE</translation>
    </message>
    <message>
        <source>请至少选择一项要抽取或删除的内容（见 tessello extract --help）</source>
        <translation>choose at least one thing to extract or remove (see tessello extract --help)</translation>
    </message>
    <message>
        <source>mux 需要 --video 视频文件</source>
        <translation>mux needs a video file: --video FILE</translation>
    </message>
    <message>
        <source>mux 需要 -o 输出文件</source>
        <translation>mux needs an output file: -o FILE</translation>
    </message>
    <message>
        <source>--audio2 需要先有 --audio</source>
        <translation>--audio2 needs --audio as well</translation>
    </message>
    <message>
        <source>请选择一种转换：--avi-to-mp4、--to-avi、--par、--hint、--unhint 或 --3gp</source>
        <translation>choose a conversion: --avi-to-mp4, --to-avi, --par, --hint, --unhint or --3gp</translation>
    </message>
    <message>
        <source>--fps 只用于 --avi-to-mp4</source>
        <translation>--fps only applies to --avi-to-mp4</translation>
    </message>
    <message>
        <source>--par 的值“%1”应写成 宽:高，例如 16:15</source>
        <translation>--par value '%1' should be W:H, for example 16:15</translation>
    </message>
    <message>
        <source>有多个源文件时 -o 必须是文件夹：%1</source>
        <translation>with several source files, -o must be a folder: %1</translation>
    </message>
    <message>
        <source>“%1”和“%2”的扩展名不适合 --%3</source>
        <translation>the extensions of '%1' and '%2' do not suit --%3</translation>
    </message>
    <message>
        <source>tags 需要 -o 输出文件（多个源文件时为文件夹）</source>
        <translation>tags needs an output file: -o FILE (a folder for several source files)</translation>
    </message>
    <message>
        <source>有多个源文件时 -o 必须是已有的文件夹：%1</source>
        <translation>with several source files, -o must be an existing folder: %1</translation>
    </message>
    <message>
        <source>timecode 需要 --frames 帧数（v1 → v2）或 --fps 帧率（v2 → v1）</source>
        <translation>timecode needs --frames COUNT (v1 → v2) or --fps RATE (v2 → v1)</translation>
    </message>
    <message>
        <source>--tolerance 只用于 --fps（v2 → v1）</source>
        <translation>--tolerance only applies with --fps (v2 → v1)</translation>
    </message>
    <message>
        <source>--windows-texts 只能和 --dry-run 一起用</source>
        <translation>--windows-texts only works with --dry-run</translation>
    </message>
    <message>
        <source>完成</source>
        <translation>Done</translation>
    </message>
    <message>
        <source>拒绝</source>
        <translation>Refused</translation>
    </message>
    <message>
        <source>失败</source>
        <translation>Failed</translation>
    </message>
    <message>
        <source>没有生成结果</source>
        <translation>No result</translation>
    </message>
    <message>
        <source>已取消</source>
        <translation>Cancelled</translation>
    </message>
    <message>
        <source>无法建立临时文件夹：%1</source>
        <translation>cannot create a scratch folder: %1</translation>
    </message>
    <message>
        <source>无法建立文件夹：%1</source>
        <translation>cannot create folder: %1</translation>
    </message>
    <message>
        <source>无法建立临时文件夹（%1），没有运行任何工具</source>
        <translation>cannot create a scratch folder (%1); no tool was run</translation>
    </message>
    <message>
        <source>MediaInfo 没有给出“%1”的信息</source>
        <translation>MediaInfo gave no report for '%1'</translation>
    </message>
    <message>
        <source>完成：%1
</source>
        <translation>done: %1
</translation>
    </message>
    <message>
        <source>没有生成任何文件</source>
        <translation>no file was made</translation>
    </message>
    <message>
        <source>%1：%2：%3</source>
        <translation>%1: %2: %3</translation>
    </message>
    <message>
        <source>已中断</source>
        <translation>interrupted</translation>
    </message>
    <message>
        <source>共 %1 个：完成 %2 个</source>
        <translation>%1 files: %2 done</translation>
    </message>
    <message>
        <source>，失败 %1 个</source>
        <translation>, %1 failed</translation>
    </message>
    <message>
        <source>，拒绝 %1 个</source>
        <translation>, %1 refused</translation>
    </message>
    <message>
        <source>，未处理 %1 个（用 --keep-going 继续处理其余的文件）</source>
        <translation>, %1 not processed (use --keep-going to go on with the other files)</translation>
    </message>
    <message>
        <source>“%1”不是文件夹</source>
        <translation>'%1' is not a folder</translation>
    </message>
    <message>
        <source>无法建立输出文件夹“%1”</source>
        <translation>cannot create the output folder '%1'</translation>
    </message>
    <message>
        <source>“%1”已经存在，命令行不会覆盖自动命名的输出；要替换它请用 -o 指明这个文件</source>
        <translation>'%1' already exists; the command line never overwrites an output it names itself. To replace it, name the file with -o</translation>
    </message>
    <message>
        <source>无法读出“%1”的章节</source>
        <translation>cannot read the chapters of '%1'</translation>
    </message>
    <message>
        <source>分割</source>
        <translation>Split</translation>
    </message>
    <message>
        <source>合并</source>
        <translation>Join</translation>
    </message>
    <message>
        <source>抽出</source>
        <translation>Extract</translation>
    </message>
    <message>
        <source>封装</source>
        <translation>Mux</translation>
    </message>
    <message>
        <source>转换</source>
        <translation>Convert</translation>
    </message>
    <message>
        <source>标签</source>
        <translation>Tags</translation>
    </message>
    <message>
        <source>时间码</source>
        <translation>Timecodes</translation>
    </message>
    <message>
        <source>第 %1/%2 步</source>
        <translation>step %1/%2</translation>
    </message>
    <message>
        <source>第 %1 步</source>
        <translation>step %1</translation>
    </message>
    <message>
        <source>tessello %1 没有选项 %2</source>
        <translation>tessello %1 has no option %2</translation>
    </message>
    <message>
        <source>选项 --%1 不带值：%2</source>
        <translation>option --%1 takes no value: %2</translation>
    </message>
    <message>
        <source>选项 --%1 需要一个值</source>
        <translation>option --%1 needs a value</translation>
    </message>
    <message>
        <source>选项 --%1 需要 %2 个值</source>
        <translation>option --%1 needs %2 values</translation>
    </message>
    <message>
        <source>通用选项：
  -q, --quiet          只报告失败和拒绝
  -n, --dry-run        不运行工具，只列出任务会运行的命令行
      --windows-texts  与 --dry-run 同用：列出 Windows 上的命令行（程序文件夹 C:\app）
  -k, --keep-going     一个文件失败后继续处理其余的文件
  -h, --help           显示这个任务的帮助
</source>
        <translation>Common options:
  -q, --quiet          report only failures and refusals
  -n, --dry-run        run no tool; list the command lines the job would run
      --windows-texts  with --dry-run: list the command lines for Windows (program folder C:\app)
  -k, --keep-going     go on with the other files after one fails
  -h, --help           show this task's help
</translation>
    </message>
    <message>
        <source>用法：tessello &lt;任务&gt; [选项] 文件...
      tessello [文件]            （不带任务：打开窗口，文件作为源文件）

任务：
  split     分割 MP4：按容量、时长、章节或时间段
  join      合并多个 MP4 为一个文件
  extract   抽出字幕、章节、音频、视频、时间码，或删除视频/音频
  mux       把视频、音频、字幕、章节、时间码封装为 MP4
  convert   AVI→MP4、H264→AVI、像素宽高比、hint 轨、3GP
  tags      写入标签和封面
  timecode  时间码 v1 与 v2 互换（Horlex）
  info      显示文件的 MediaInfo 信息

  tessello &lt;任务&gt; --help 显示任务的选项；tessello --version 显示版本。

退出码：0 全部完成；1 有任务失败；2 用法错误或任务被拒绝（没有运行任何工具）。
多个源文件时逐个处理；默认在第一个失败后停止，--keep-going 则继续。
</source>
        <translation>Usage: tessello TASK [OPTION]... FILE...
       tessello [FILE]          (no task: open the window with FILE as the source file)

Tasks:
  split     split an MP4 by size, duration, chapter or time range
  join      join several MP4 files into one
  extract   extract subtitles, chapters, audio, video or timecodes, or remove the video/audio
  mux       mux video, audio, subtitles, chapters and timecodes into an MP4
  convert   AVI→MP4, H.264→AVI, pixel aspect ratio, hint tracks, 3GP
  tags      write tags and a cover picture
  timecode  convert timecodes between v1 and v2 (Horlex)
  info      show the MediaInfo report of files

  tessello TASK --help shows the task's options; tessello --version shows the version.

Exit status: 0 all done; 1 a job failed; 2 usage error or a job refused (no tool was run).
Several source files are processed one by one; by default the batch stops at the first failure,
with --keep-going it goes on.
</translation>
    </message>
    <message>
        <source>用法：tessello split (--size KB | --duration 时:分:秒 | --chapter N | --chapters-all |
                      --range 起 止) [-o 文件夹] 文件...
  -s, --size KB          每段最大容量（KB）
  -d, --duration T       每段时长，时:分:秒、分:秒 或 秒
  -c, --chapter N        截取第 N 章
      --chapters-all     每章一段
  -r, --range 起 止      截取一段时间（时:分:秒）
  -o, --output 文件夹    分段存放的文件夹（默认：源文件所在的文件夹），命名为 &lt;n&gt;FG*.mp4
例：tessello split --size 200000 -o out/ *.mp4
</source>
        <translation>Usage: tessello split (--size KB | --duration HH:MM:SS | --chapter N | --chapters-all |
                       --range START END) [-o FOLDER] FILE...
  -s, --size KB          maximum size of each piece (KB)
  -d, --duration T       duration of each piece: HH:MM:SS, MM:SS or seconds
  -c, --chapter N        cut out chapter N
      --chapters-all     one piece per chapter
  -r, --range START END  cut out a time range (HH:MM:SS)
  -o, --output FOLDER    folder for the pieces (default: the source file's folder), named &lt;n&gt;FG*.mp4
Example: tessello split --size 200000 -o out/ *.mp4
</translation>
    </message>
    <message>
        <source>用法：tessello join [--force] -o 输出.mp4 文件1 文件2 ...
      tessello join [--force] -o 输出.mp4 --list 列表.sys
  -f, --force            强制合并不一致的档案（不同的帧率、宽高比等）
  -l, --list 列表.sys    从合并列表文件读出要合并的文件（每行一个）
  -o, --output 文件      合并结果
例：tessello join -o 全片.mp4 --list 列表.sys
</source>
        <translation>Usage: tessello join [--force] -o OUT.mp4 FILE1 FILE2 ...
       tessello join [--force] -o OUT.mp4 --list LIST.sys
  -f, --force            join files that do not match (different frame rate, aspect ratio, ...)
  -l, --list LIST.sys    read the files to join from a join list file (one per line)
  -o, --output FILE      the joined file
Example: tessello join -o film.mp4 --list parts.sys
</translation>
    </message>
    <message>
        <source>用法：tessello extract [--remove-video | --remove-audio] [抽出选项...] [-o 文件夹] 文件...
      --remove-video     删除视频，保存其余部分为 MP4
      --remove-audio     删除音频，保存其余部分为 MP4
      --srt, --ttxt      抽出字幕（SRT、TTXT）
      --chapters         抽出章节（TXT）
      --audio-mp4        抽出音频为 MP4
      --audio-raw        抽出音频原始流
      --timecodes        抽出视频时间码（v1 与 v2）
      --video-mp4        抽出视频为 MP4
      --video-avi        抽出视频为 AVI
      --video-raw        抽出视频原始流（H264）
  -o, --output 文件夹    结果存放的文件夹（默认：源文件所在的文件夹），名字以序号开头
例：tessello extract --audio-mp4 --chapters -o 抽出/ 片.mp4
</source>
        <translation>Usage: tessello extract [--remove-video | --remove-audio] [EXTRACT OPTION]... [-o FOLDER] FILE...
      --remove-video     remove the video, save the rest as MP4
      --remove-audio     remove the audio, save the rest as MP4
      --srt, --ttxt      extract the subtitles (SRT, TTXT)
      --chapters         extract the chapters (TXT)
      --audio-mp4        extract the audio as MP4
      --audio-raw        extract the raw audio stream
      --timecodes        extract the video timecodes (v1 and v2)
      --video-mp4        extract the video as MP4
      --video-avi        extract the video as AVI
      --video-raw        extract the raw video stream (H.264)
  -o, --output FOLDER    folder for the results (default: the source file's folder);
                         every name begins with a serial number
Example: tessello extract --audio-mp4 --chapters -o extracted/ clip.mp4
</translation>
    </message>
    <message>
        <source>用法：tessello mux --video 视频 [--fps 帧率] [--audio 音频] [--audio2 音频] [--delay 秒]
                   [--subtitles 字幕] [--chapters 章节] [--timecodes 时间码] -o 输出.mp4
  -v, --video 文件       视频（MP4、H264、AVI ...）
      --fps 帧率         原始 H264 的帧率（默认：视频自身的帧率）
  -a, --audio 文件       音频
      --audio2 文件      第二条音频
      --delay 秒         音频延迟（整秒）
      --subtitles 文件   字幕
      --chapters 文件    章节列表
      --timecodes 文件   时间码文件（v1 或 v2）
  -o, --output 文件      封装结果
例：tessello mux --video v.h264 --fps 25 --audio a.aac -o 片.mp4
</source>
        <translation>Usage: tessello mux --video VIDEO [--fps RATE] [--audio AUDIO] [--audio2 AUDIO] [--delay SECONDS]
                    [--subtitles SUBS] [--chapters CHAPTERS] [--timecodes TIMECODES] -o OUT.mp4
  -v, --video FILE       video (MP4, H.264, AVI ...)
      --fps RATE         frame rate of raw H.264 (default: the video's own frame rate)
  -a, --audio FILE       audio
      --audio2 FILE      second audio track
      --delay SECONDS    audio delay (whole seconds)
      --subtitles FILE   subtitles
      --chapters FILE    chapter list
      --timecodes FILE   timecode file (v1 or v2)
  -o, --output FILE      the muxed file
Example: tessello mux --video v.h264 --fps 25 --audio a.aac -o film.mp4
</translation>
    </message>
    <message>
        <source>用法：tessello convert (--avi-to-mp4 [--fps 帧率] | --to-avi | --par 宽:高 | --hint | --unhint | --3gp)
                       [-o 输出] 文件...
      --avi-to-mp4       AVI → MP4（--fps 重设帧率）
      --to-avi           H264 → AVI
      --par 宽:高        MP4 → MP4，设定像素宽高比（SAR）
      --hint, --unhint   MP4 → MP4，加入或删除 hint 轨
      --3gp              MP4 → 3GP
  -o, --output 输出      输出文件；多个源文件时为文件夹。默认：源文件旁，名字由源文件名和转换决定
                         （不会覆盖已有的文件）
例：tessello convert --avi-to-mp4 --fps 25 *.avi
</source>
        <translation>Usage: tessello convert (--avi-to-mp4 [--fps RATE] | --to-avi | --par W:H | --hint | --unhint | --3gp)
                        [-o OUT] FILE...
      --avi-to-mp4       AVI → MP4 (--fps sets a new frame rate)
      --to-avi           H.264 → AVI
      --par W:H          MP4 → MP4, set the pixel aspect ratio (SAR)
      --hint, --unhint   MP4 → MP4, add or remove hint tracks
      --3gp              MP4 → 3GP
  -o, --output OUT       output file; a folder for several source files. Default: beside the source,
                         named after the source file and the conversion
                         (never replaces a file that is already there)
Example: tessello convert --avi-to-mp4 --fps 25 *.avi
</translation>
    </message>
    <message>
        <source>用法：tessello tags [--year Y] [--genre G] [--writer W] [--album A] [--grouping G] [--artist A]
                    [--comment C] [--cover 图片] [--erase] -o 输出 文件...
  --year, --genre, --writer, --album, --grouping, -a/--artist, --comment   标签的值
  --cover 图片           封面（JPEG、PNG；其他格式先转换为 PNG）
  --erase                先删除原有的标签
  -o, --output 输出      输出文件；多个源文件时为已有的文件夹（同名文件，不会覆盖已有的文件）
源文件不会改变：标签写在它的副本上。
例：tessello tags --artist 甲 -o tagged/片.mp4 片.mp4
</source>
        <translation>Usage: tessello tags [--year Y] [--genre G] [--writer W] [--album A] [--grouping G] [--artist A]
                     [--comment C] [--cover PICTURE] [--erase] -o OUT FILE...
  --year, --genre, --writer, --album, --grouping, -a/--artist, --comment   tag values
  --cover PICTURE        cover picture (JPEG, PNG; other formats are converted to PNG first)
  --erase                remove the existing tags first
  -o, --output OUT       output file; an existing folder for several source files
                         (same names, never replacing a file that is already there)
The source file is never changed: the tags are written to a copy of it.
Example: tessello tags --artist Artist -o tagged/clip.mp4 clip.mp4
</translation>
    </message>
    <message>
        <source>用法：tessello timecode 输入 输出 (--frames N | --fps 帧率 [--tolerance T])
  --frames N             v1 → v2：视频的帧数
  --fps 帧率             v2 → v1：假定的帧率（25、23.976 或 30000/1001）
  --tolerance T          v2 → v1：最大误差（默认 0.1）
方向由输入文件的第一行（# timecode format v1 / v2）决定。
例：tessello timecode timecodes_v2.txt v1.txt --fps 25
</source>
        <translation>Usage: tessello timecode IN OUT (--frames N | --fps RATE [--tolerance T])
  --frames N             v1 → v2: the video's frame count
  --fps RATE             v2 → v1: the assumed frame rate (25, 23.976 or 30000/1001)
  --tolerance T          v2 → v1: maximum error (default 0.1)
The first line of the input file (# timecode format v1 / v2) decides the direction.
Example: tessello timecode timecodes_v2.txt v1.txt --fps 25
</translation>
    </message>
    <message>
        <source>用法：tessello info 文件...
在标准输出上显示文件的 MediaInfo 信息（与窗口侧栏的“文件属性”相同）。
例：tessello info 片.mp4
</source>
        <translation>Usage: tessello info FILE...
Prints each file's MediaInfo report on standard output (as the window's side panel shows it).
Example: tessello info clip.mp4
</translation>
    </message>
    <message>
        <source>用 tessello --help 查看用法。
</source>
        <translation>Try 'tessello --help' for more information.
</translation>
    </message>
    <message>
        <source>用 tessello %1 --help 查看用法。
</source>
        <translation>Try 'tessello %1 --help' for more information.
</translation>
    </message>
    <message>
        <source>“%1”不是 v1 或 v2 时间码文件（第一行是“%2”）</source>
        <translation>'%1' is not a v1 or v2 timecode file (its first line is '%2')</translation>
    </message>
    <message>
        <source>“%1”是 v1 时间码文件，转成 v2 需要 --frames 帧数</source>
        <translation>'%1' is a v1 timecode file: converting it to v2 needs --frames COUNT</translation>
    </message>
    <message>
        <source>“%1”是 v2 时间码文件，转成 v1 需要 --fps 帧率</source>
        <translation>'%1' is a v2 timecode file: converting it to v1 needs --fps RATE</translation>
    </message>
    <message>
        <source>--frames 的值“%1”不是正整数</source>
        <translation>--frames value '%1' is not a positive whole number</translation>
    </message>
    <message>
        <source>--fps 的值“%1”不是帧率（例如 25、23.976 或 30000/1001）</source>
        <translation>--fps value '%1' is not a frame rate (for example 25, 23.976 or 30000/1001)</translation>
    </message>
    <message>
        <source>--tolerance 的值“%1”不是正数</source>
        <translation>--tolerance value '%1' is not a positive number</translation>
    </message>
    <message>
        <source>警告：其他用户可以写入文件夹“%1”：其中的工具可能被他人替换，再由你运行。</source>
        <translation>warning: other users can write to the folder "%1": its tools could be replaced by another user and then run by you.</translation>
    </message>
    <message>
        <source>未知的任务“%1”。可用的任务：split join extract mux convert tags timecode info</source>
        <translation>unknown task '%1'. The tasks: split join extract mux convert tags timecode info</translation>
    </message>
    <message>
        <source>tessello: 窗口需要图形显示，但没有找到（DISPLAY 和 WAYLAND_DISPLAY 都没有设置）。
没有显示时请用命令行的任务，见 tessello --help。
</source>
        <translation>tessello: the window needs a display, and there is none (neither DISPLAY nor WAYLAND_DISPLAY is set).
Without a display, use a task of the command line: see tessello --help.
</translation>
    </message>
    <message>
        <source>“%1”的名字中有不是 UTF-8 的字节，命令行无法按原名读写这个文件，请先给它改名。</source>
        <translation>the name '%1' holds bytes that are not UTF-8: the command line cannot read or write the file under its own name. Rename it first.</translation>
    </message>
    <message>
        <source>参数“%1”中有不是 UTF-8 的字节</source>
        <translation>the argument '%1' holds bytes that are not UTF-8</translation>
    </message>
    <message>
        <source>列表文件“%1”太大（%2 字节），不像是合并列表：列表文件最多 %3 字节。</source>
        <translation>the list file '%1' is too large to be a join list (%2 bytes): a list file holds at most %3 bytes.</translation>
    </message>
    <message>
        <source>无法写入标准输出：%1</source>
        <translation>cannot write to standard output: %1</translation>
    </message>
    <message>
        <source>完成：%1 → %2
</source>
        <translation>done: %1 → %2
</translation>
    </message>
    <message>
        <source>加上 --force 可以照样合并。</source>
        <translation>Add --force to join them anyway.</translation>
    </message>
</context>
<context>
    <name>UiText</name>
    <message>
        <source>无法从“%1”读出帧率，请在帧率框中填写帧率（例如 25 或 29.97）。</source>
        <translation>Cannot read the frame rate of “%1”; enter it in the frame rate box (for example 25 or 29.97).</translation>
    </message>
    <message>
        <source>*.TXT|*.txt|所有文件(*.*)|*.*</source>
        <translation>*.TXT|*.txt|All files (*.*)|*.*</translation>
    </message>
    <message>
        <source>起始</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>章节</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>添加一个章节</source>
        <translation>Add a chapter</translation>
    </message>
    <message>
        <source>清空所有的章节列表</source>
        <translation>Clear the whole chapter list</translation>
    </message>
    <message>
        <source>起始时间</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>章节名称</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>修改一个章节</source>
        <translation>Change the selected chapter</translation>
    </message>
    <message>
        <source>删除一个章节</source>
        <translation>Delete the selected chapter</translation>
    </message>
    <message>
        <source>读取已创建好的章节文本</source>
        <translation>Load a chapter file made earlier</translation>
    </message>
    <message>
        <source>保存创建的章节列表到文本</source>
        <translation>Save the chapter list to a text file</translation>
    </message>
    <message>
        <source>无法读取章节文件：</source>
        <translation>Cannot read the chapter file: </translation>
    </message>
    <message>
        <source>第%1个章节（%2）的时间“%3”不是hh:mm:ss.ccc的格式，请修改后再保存</source>
        <translation>The time “%3” of chapter %1 (%2) is not in hh:mm:ss.ccc format. Please correct it before saving.</translation>
    </message>
    <message>
        <source>无法写入章节文件：</source>
        <translation>Cannot write the chapter file: </translation>
    </message>
    <message>
        <source>请按照hh:mm:ss.ccc的格式添加时间</source>
        <translation>Please enter the time as hh:mm:ss.ccc.</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>编号</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>文本文件(*.txt)|*.txt|所有文件(*.*)|*.*</source>
        <translation>Text files (*.txt)|*.txt|All files (*.*)|*.*</translation>
    </message>
    <message>
        <source>控制台</source>
        <translation>Console</translation>
    </message>
    <message>
        <source>复制</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>复制选中的文字，未选中时复制全部</source>
        <translation>Copy the selected text, or all of it when nothing is selected</translation>
    </message>
    <message>
        <source>保存...</source>
        <translation>Save...</translation>
    </message>
    <message>
        <source>把全部文字保存到文本文件</source>
        <translation>Save all the text to a text file</translation>
    </message>
    <message>
        <source>清除</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>清除全部文字</source>
        <translation>Clear all the text</translation>
    </message>
    <message>
        <source>隐藏窗口，文字保留</source>
        <translation>Hide the window; the text is kept</translation>
    </message>
    <message>
        <source>[第 %1 步] </source>
        <translation>[Step %1] </translation>
    </message>
    <message>
        <source>退出码 %1</source>
        <translation>exit code %1</translation>
    </message>
    <message>
        <source>保存控制台文字</source>
        <translation>Save console text</translation>
    </message>
    <message>
        <source>无法保存文件：</source>
        <translation>Cannot save the file: </translation>
    </message>
    <message>
        <source>(*.TXT)|*.txt|所有文件(*.*)|*.*</source>
        <translation>(*.TXT)|*.txt|All files (*.*)|*.*</translation>
    </message>
    <message>
        <source>timecode  v1 v2 互换器</source>
        <translation>Timecode v1/v2 converter</translation>
    </message>
    <message>
        <source>删除文件</source>
        <translation>Remove file</translation>
    </message>
    <message>
        <source>添加文件</source>
        <translation>Add file</translation>
    </message>
    <message>
        <source>输出文件</source>
        <translation>Output file</translation>
    </message>
    <message>
        <source>转换视频源文件</source>
        <translation>Process the source video</translation>
    </message>
    <message>
        <source>转换选择：</source>
        <translation>Direction:</translation>
    </message>
    <message>
        <source>Assumed FPS：</source>
        <translation>Assumed FPS:</translation>
    </message>
    <message>
        <source>Max diff：</source>
        <translation>Max diff:</translation>
    </message>
    <message>
        <source># of Frames：</source>
        <translation># of Frames:</translation>
    </message>
    <message>
        <source>请选择要转换的时间码文件和输出文件</source>
        <translation>Please choose the timecode file to convert and the output file.</translation>
    </message>
    <message>
        <source>请输入数值</source>
        <translation>Please enter a number.</translation>
    </message>
    <message>
        <source>无法启动Horlex：</source>
        <translation>Cannot start Horlex: </translation>
    </message>
    <message>
        <source>时间码转换完成。
Horlex：</source>
        <translation>Timecode conversion finished.
Horlex: </translation>
    </message>
    <message>
        <source>时间码转换失败（Horlex 退出码 %1）。
Horlex：</source>
        <translation>Timecode conversion failed (Horlex exit code %1).
Horlex: </translation>
    </message>
    <message>
        <source>Tessello提示</source>
        <translation>Tessello</translation>
    </message>
    <message>
        <source>转换已完成</source>
        <translation>The job is done</translation>
    </message>
    <message>
        <source>：</source>
        <translation>: </translation>
    </message>
    <message>
        <source>最小化</source>
        <translation>Minimize</translation>
    </message>
    <message>
        <source>透明度</source>
        <translation>Opacity</translation>
    </message>
    <message>
        <source>关联播放器</source>
        <translation>Choose a player</translation>
    </message>
    <message>
        <source>源文件浏览</source>
        <translation>Play the source file</translation>
    </message>
    <message>
        <source>显示添加文件的属性,并在安装文件夹里生成文本文件</source>
        <translation>Show the added file's properties and save them as a text file in the program folder</translation>
    </message>
    <message>
        <source>请选择播放器路径</source>
        <translation>The player's path</translation>
    </message>
    <message>
        <source>源文件属性</source>
        <translation>Source file properties</translation>
    </message>
    <message>
        <source>选择此选项用来查看文件转换进度</source>
        <translation>Tick to watch the tools work in a console</translation>
    </message>
    <message>
        <source>启用DOS控制台观看后台进度</source>
        <translation>Show tool output in a console</translation>
    </message>
    <message>
        <source>还没有任务记录。</source>
        <translation>No jobs recorded yet.</translation>
    </message>
    <message>
        <source>没有可以打开这个文件的程序：</source>
        <translation>No program can open this file: </translation>
    </message>
    <message>
        <source>无法启动播放器：</source>
        <translation>Cannot start the player: </translation>
    </message>
    <message>
        <source>
请用“+”重新选择播放器。</source>
        <translation>
Choose the player again with "+".</translation>
    </message>
    <message>
        <source>无法打开主页：</source>
        <translation>Cannot open the home page: </translation>
    </message>
    <message>
        <source>版本</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>(*.EXE)|*.exe|所有文件(*.*)|*.*</source>
        <translation>(*.EXE)|*.exe|All files(*.*)|*.*</translation>
    </message>
    <message>
        <source>程序(*)|*</source>
        <translation>Programs(*)|*</translation>
    </message>
    <message>
        <source>这个文件不是可以运行的程序，没有选作播放器：</source>
        <translation>This file is not a program that can run, so it was not chosen as the player: </translation>
    </message>
    <message>
        <source>无法把播放器路径保存到 Setting.ini：</source>
        <translation>Cannot save the player's path to Setting.ini: </translation>
    </message>
    <message>
        <source>播放器路径中含有换行符，无法保存到 Setting.ini：</source>
        <translation>The player's path holds a line break and cannot be saved to Setting.ini: </translation>
    </message>
    <message>
        <source>有任务正在运行。要取消它并退出吗？
取消后，它生成的文件会被删除，原有的文件不变。</source>
        <translation>A job is running. Cancel it and quit?
The files it made are deleted; your own files stay as they were.</translation>
    </message>
    <message>
        <source>完成</source>
        <translation>Done</translation>
    </message>
    <message>
        <source>拒绝</source>
        <translation>Refused</translation>
    </message>
    <message>
        <source>失败</source>
        <translation>Failed</translation>
    </message>
    <message>
        <source>没有生成结果</source>
        <translation>No result</translation>
    </message>
    <message>
        <source>已取消</source>
        <translation>Cancelled</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>停止本次任务（Esc），删除它生成的文件</source>
        <translation>Stop this job (Esc) and delete the files it made</translation>
    </message>
    <message>
        <source>正在取消…</source>
        <translation>Cancelling…</translation>
    </message>
    <message>
        <source>正在准备…</source>
        <translation>Preparing…</translation>
    </message>
    <message>
        <source>已用 00:00</source>
        <translation>Elapsed 00:00</translation>
    </message>
    <message>
        <source>第 %1/%2 步：%3</source>
        <translation>Step %1/%2: %3</translation>
    </message>
    <message>
        <source>第 %1 步：%2</source>
        <translation>Step %1: %2</translation>
    </message>
    <message>
        <source>%1：正在完成…</source>
        <translation>%1: finishing…</translation>
    </message>
    <message>
        <source>已用 %1</source>
        <translation>Elapsed %1</translation>
    </message>
    <message>
        <source>无法创建文件夹：%1
设置将无法保存，需要临时文件的任务（如合并三个以上的文件）会失败。请检查该文件夹的上级目录是否可写。</source>
        <translation>Cannot create the folder %1.
Settings cannot be saved, and jobs that need temporary files (such as joining more than two files) will fail. Check that the folder above it can be written.</translation>
    </message>
    <message>
        <source>MP4 工具箱：分割、合并、抽出、封装、转换、标签。</source>
        <translation>MP4 toolbox: split, join, extract, mux, convert, tags.</translation>
    </message>
    <message>
        <source>透明</source>
        <translation>Opacity</translation>
    </message>
    <message>
        <source>皮肤</source>
        <translation>Skin</translation>
    </message>
    <message>
        <source>&lt;默认皮肤&gt;</source>
        <translation>&lt;Default skin&gt;</translation>
    </message>
    <message>
        <source>语言</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>简体中文</source>
        <translation>简体中文</translation>
    </message>
    <message>
        <source>繁体中文</source>
        <translation>繁體中文</translation>
    </message>
    <message>
        <source>界面管理</source>
        <translation>Window</translation>
    </message>
    <message>
        <source>窗口保持在最前端</source>
        <translation>Always on top</translation>
    </message>
    <message>
        <source>最小化到系统托盘</source>
        <translation>Minimize to tray</translation>
    </message>
    <message>
        <source>子菜单淡入淡出效果</source>
        <translation>Fade in small windows</translation>
    </message>
    <message>
        <source>文件属性</source>
        <translation>File properties</translation>
    </message>
    <message>
        <source>任务记录</source>
        <translation>Job log</translation>
    </message>
    <message>
        <source>其他</source>
        <translation>Other</translation>
    </message>
    <message>
        <source>帮助</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>主页</source>
        <translation>Home page</translation>
    </message>
    <message>
        <source>软件版本</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>▁ 最小化(&amp;N)</source>
        <translation>▁ Minimize(&amp;N)</translation>
    </message>
    <message>
        <source>■ 最大化(&amp;X)</source>
        <translation>■ Maximize(&amp;X)</translation>
    </message>
    <message>
        <source>Ｘ 关闭(&amp;C)</source>
        <translation>X Close(&amp;C)</translation>
    </message>
    <message>
        <source>双击可放大查看</source>
        <translation>Double-click to view large</translation>
    </message>
    <message>
        <source>无法建立本次任务的临时文件夹（%1），没有运行任何工具。</source>
        <translation>Cannot create the job's temporary folder (%1). No tool was run.</translation>
    </message>
    <message>
        <source>无法写入本次任务的记录（%1），本次任务已停止。</source>
        <translation>Cannot write the job's record (%1). The job was stopped.</translation>
    </message>
    <message>
        <source>无法把结果保存为“%1”：%2。原来的文件没有改变。</source>
        <translation>Cannot save the result as “%1”: %2. The original file is unchanged.</translation>
    </message>
    <message>
        <source>无法启动工具：%1
请确认它在程序的 TOOLS 文件夹中并且可以执行。本次任务已停止。</source>
        <translation>Cannot start the tool: %1
Make sure it is in the program's TOOLS folder and can be run. The job was stopped.</translation>
    </message>
    <message>
        <source>第 %1 步失败：%2 处理“%3”时出错（退出码 %4），本次任务已停止。</source>
        <translation>Step %1 failed: %2 failed on “%3” (exit code %4). The job was stopped.</translation>
    </message>
    <message>
        <source>
工具的提示：</source>
        <translation>
The tool said: </translation>
    </message>
    <message>
        <source>任务没有完成：没有生成“%1”。</source>
        <translation>The job did not finish: “%1” was not made.</translation>
    </message>
    <message>
        <source>任务没有全部完成，以下步骤没有执行：
</source>
        <translation>The job did not finish completely; these steps were not run:
</translation>
    </message>
    <message>
        <source>输出文件就是输入文件，写入会毁掉它，请另选一个输出文件：</source>
        <translation>The output file is an input file and writing it would destroy it. Choose another output file: </translation>
    </message>
    <message>
        <source>输出文件是程序自己的临时文件，任务中会被覆盖或删除，请另选一个输出文件：</source>
        <translation>The output file is one of the program's own temporary files and the job would overwrite or delete it. Choose another output file: </translation>
    </message>
    <message>
        <source>清空输入</source>
        <translation>Clear inputs</translation>
    </message>
    <message>
        <source>添加视频源文件</source>
        <translation>Add a source video file</translation>
    </message>
    <message>
        <source>输出文件夹路径</source>
        <translation>Output folder</translation>
    </message>
    <message>
        <source>输出视频文件</source>
        <translation>Output video file</translation>
    </message>
    <message>
        <source>添加视频、音频、字幕、章节、时间戳文件</source>
        <translation>Add video, audio, subtitle, chapter or timecode files</translation>
    </message>
    <message>
        <source>添加源文件</source>
        <translation>Add a source file</translation>
    </message>
    <message>
        <source>已取消。原有的文件没有改变。</source>
        <translation>Cancelled. The existing files are unchanged.</translation>
    </message>
    <message>
        <source>已取消。本次任务生成的 %1 个文件已删除，原有的文件没有改变。</source>
        <translation>Cancelled. The %1 file(s) this job made were deleted; the existing files are unchanged.</translation>
    </message>
    <message>
        <source>任务出错，已停止：%1</source>
        <translation>The job hit an error and stopped: %1</translation>
    </message>
    <message>
        <source>所有文件(*.*)</source>
        <translation>All files (*.*)</translation>
    </message>
    <message>
        <source>1.AviRaw选项：将AVI内的X264ABR视频流抽出后封入MP4容器/直接将H264视频流封入AVI容器</source>
        <translation>1. AviRaw: remux the X264 ABR video of an AVI into MP4, or mux a raw H264 stream into AVI</translation>
    </message>
    <message>
        <source>注意：如需改帧率，请在右面的编辑框内输入所要数值</source>
        <translation>To change the frame rate, enter it in the box at right</translation>
    </message>
    <message>
        <source>重设帧率：</source>
        <translation>New FPS:</translation>
    </message>
    <message>
        <source>2.AR选项:更改MP4（AVC/H264 Visual 的SAR）数值</source>
        <translation>2. AR: change the SAR of an MP4 (AVC/H264 Visual)</translation>
    </message>
    <message>
        <source>设置SAR值：</source>
        <translation>Set SAR:</translation>
    </message>
    <message>
        <source>原SAR数值显示：</source>
        <translation>Source SAR:</translation>
    </message>
    <message>
        <source>3.Hint选项:将MP4格式和流媒体间转换</source>
        <translation>3. Hint: convert between plain and streaming MP4</translation>
    </message>
    <message>
        <source>4.3Gpp选项：移除MP4所有文件信息，将MP4格式转换3GPP格式</source>
        <translation>4. 3GPP: drop all MP4 metadata, convert to 3GPP</translation>
    </message>
    <message>
        <source>复合为RTP轨道</source>
        <translation>Add RTP hint tracks</translation>
    </message>
    <message>
        <source>清除所有hint轨道</source>
        <translation>Remove hint tracks</translation>
    </message>
    <message>
        <source>转换为3GPP格式（不符合3GP规范的媒体流可能会被移除）</source>
        <translation>Convert to 3GPP (non-3GP streams may be dropped)</translation>
    </message>
    <message>
        <source>请先选择源文件和输出文件。</source>
        <translation>Choose a source file and an output file first.</translation>
    </message>
    <message>
        <source>重设帧率必须是大于 0 的数字（例如 25 或 23.976），现在是“%1”。</source>
        <translation>The new frame rate must be a number above 0 (for example 25 or 23.976), not “%1”.</translation>
    </message>
    <message>
        <source>SAR 值的两边都必须是 1 到 65535 之间的整数，现在是“%1”。</source>
        <translation>Both SAR values must be whole numbers from 1 to 65535, not “%1”.</translation>
    </message>
    <message>
        <source>所选文件和选项不对应任何转换，没有运行任何工具：
源文件：%1
输出文件：%2
可用的转换：AVI→MP4、H264→AVI、MP4→3GP（选中 3GPP 选项）、MP4→MP4（填写两个 SAR 值，或选中一个 hint 选项）。</source>
        <translation>The chosen files and options match no conversion; no tool was run:
Source file: %1
Output file: %2
Available conversions: AVI→MP4, H264→AVI, MP4→3GP (with the 3GPP option), MP4→MP4 (with both SAR values, or a hint option).</translation>
    </message>
    <message>
        <source>无法删除上次留下的临时文件：%1</source>
        <translation>Cannot delete the temporary file left by an earlier run: %1</translation>
    </message>
    <message>
        <source>没有在源文件中找到视频轨道，无法更改 SAR：%1</source>
        <translation>No video track found in the source file, so the SAR cannot be changed: %1</translation>
    </message>
    <message>
        <source>移除：（将指定的轨道流移出容器）</source>
        <translation>Remove: (takes the chosen tracks out of the MP4)</translation>
    </message>
    <message>
        <source>抽取：（将指定的轨道流抽出保存）</source>
        <translation>Extract: (saves the chosen tracks as files)</translation>
    </message>
    <message>
        <source>抽取MP4的字幕流/章节流：</source>
        <translation>Extract subtitles/chapters:</translation>
    </message>
    <message>
        <source>抽取MP4的音频流/时间戳：</source>
        <translation>Extract audio/timecodes:</translation>
    </message>
    <message>
        <source>抽取MP4的视频流：</source>
        <translation>Extract video:</translation>
    </message>
    <message>
        <source>移除MP4的视频流</source>
        <translation>Remove video</translation>
    </message>
    <message>
        <source>移除MP4的音频流</source>
        <translation>Remove audio</translation>
    </message>
    <message>
        <source>注意：视频和音频相差%1秒</source>
        <translation>Note: video and audio differ by %1 s</translation>
    </message>
    <message>
        <source>MediaInfo 没有给出视频轨道的编号（%1）</source>
        <translation>MediaInfo gave no video track IDs (%1)</translation>
    </message>
    <message>
        <source>源文件没有视频轨道</source>
        <translation>the source file has no video track</translation>
    </message>
    <message>
        <source>MediaInfo 没有给出音频轨道的编号（%1）</source>
        <translation>MediaInfo gave no audio track IDs (%1)</translation>
    </message>
    <message>
        <source>源文件没有音频轨道</source>
        <translation>the source file has no audio track</translation>
    </message>
    <message>
        <source>MediaInfo 没有给出字幕轨道的编号（%1）</source>
        <translation>MediaInfo gave no subtitle track IDs (%1)</translation>
    </message>
    <message>
        <source>源文件没有字幕轨道</source>
        <translation>the source file has no subtitle track</translation>
    </message>
    <message>
        <source>抽取视频流（MP4）</source>
        <translation>Extract video (MP4)</translation>
    </message>
    <message>
        <source>抽取视频流（AVI）</source>
        <translation>Extract video (AVI)</translation>
    </message>
    <message>
        <source>抽取视频流（RAW）</source>
        <translation>Extract video (RAW)</translation>
    </message>
    <message>
        <source>%1：%2。</source>
        <translation>%1: %2.</translation>
    </message>
    <message>
        <source>移除视频流</source>
        <translation>Remove video</translation>
    </message>
    <message>
        <source>移除音频流</source>
        <translation>Remove audio</translation>
    </message>
    <message>
        <source>无法读出“%1”的章节或写入章节文件“%2”，本次任务已停止。</source>
        <translation>Could not read the chapters of "%1" or write the chapter file "%2". The job was stopped.</translation>
    </message>
    <message>
        <source>抽取章节流（TXT）：源文件没有章节，没有生成“%1”。</source>
        <translation>Extract chapters (TXT): the source file has no chapters, so "%1" was not made.</translation>
    </message>
    <message>
        <source>抽取时间戳（TXT）</source>
        <translation>Extract timecodes (TXT)</translation>
    </message>
    <message>
        <source>抽取字幕流</source>
        <translation>Extract subtitles</translation>
    </message>
    <message>
        <source>抽取音频流</source>
        <translation>Extract audio</translation>
    </message>
    <message>
        <source>请先选择源文件和输出文件夹。</source>
        <translation>Choose a source file and an output folder first.</translation>
    </message>
    <message>
        <source>找不到源文件“%1”。</source>
        <translation>The source file "%1" cannot be found.</translation>
    </message>
    <message>
        <source>输出文件夹“%1”不存在，请重新选择。</source>
        <translation>The output folder "%1" does not exist. Choose it again.</translation>
    </message>
    <message>
        <source>无法读取列表文件“%1”：%2。列表保持不变。</source>
        <translation>Could not read the list file "%1": %2. The list is unchanged.</translation>
    </message>
    <message>
        <source>读取列表文件“%1”时出错：%2。列表保持不变。</source>
        <translation>Error while reading the list file "%1": %2. The list is unchanged.</translation>
    </message>
    <message>
        <source>系统的文字编码无法保存这个路径，列表没有导出：%1</source>
        <translation>The system's text encoding cannot store this path, so the list was not exported: %1</translation>
    </message>
    <message>
        <source>无法写入列表文件“%1”：%2</source>
        <translation>Could not write the list file "%1": %2</translation>
    </message>
    <message>
        <source>将2个或多个MP4文件并成一个文件：</source>
        <translation>Join 2 or more MP4 files into one:</translation>
    </message>
    <message>
        <source>强制合并不一致的档案（如不同的帧率、AR等等）</source>
        <translation>Force joining files that do not match (e.g. different frame rate, AR, etc.)</translation>
    </message>
    <message>
        <source>强制合并视频文件</source>
        <translation>Force join</translation>
    </message>
    <message>
        <source>上移文件</source>
        <translation>Move up</translation>
    </message>
    <message>
        <source>下移文件</source>
        <translation>Move down</translation>
    </message>
    <message>
        <source>清空列表</source>
        <translation>Clear list</translation>
    </message>
    <message>
        <source>导入列表.....</source>
        <translation>Import list...</translation>
    </message>
    <message>
        <source>导出列表.....</source>
        <translation>Export list...</translation>
    </message>
    <message>
        <source>浏览文件夹</source>
        <translation>Open folder</translation>
    </message>
    <message>
        <source>所选文件属性</source>
        <translation>Properties of selected file</translation>
    </message>
    <message>
        <source>无法在文件管理器中打开文件夹：%1</source>
        <translation>Could not open the folder in the file manager: %1</translation>
    </message>
    <message>
        <source>无法删除上次留下的临时文件“%1”，本次任务已停止。</source>
        <translation>Could not delete the temporary file "%1" left by an earlier run. The job was stopped.</translation>
    </message>
    <message>
        <source>合并至少需要两个文件，列表中现在有 %1 个。请再添加文件。</source>
        <translation>Joining needs at least two files; the list has %1. Add more files.</translation>
    </message>
    <message>
        <source>列表第 %1 行是空行，请删除它或换成要合并的文件。</source>
        <translation>Row %1 of the list is empty. Delete it or replace it with a file to join.</translation>
    </message>
    <message>
        <source>列表第 %1 行：</source>
        <translation>Row %1 of the list: </translation>
    </message>
    <message>
        <source>列表第 %1 行的文件不存在：%2</source>
        <translation>The file in row %1 of the list does not exist: %2</translation>
    </message>
    <message>
        <source>列表第 %1 行是程序自己的临时文件，合并时会被覆盖或删除，请换一个文件：%2</source>
        <translation>Row %1 of the list is the program's own temporary file, which the join overwrites or deletes. Choose another file: %2</translation>
    </message>
    <message>
        <source>请先选择输出文件。</source>
        <translation>Choose an output file first.</translation>
    </message>
    <message>
        <source>合并“%1”时 MP4Box 没有写出临时文件“%2”，本次任务已停止。</source>
        <translation>MP4Box did not write the temporary file "%2" while joining "%1". The job was stopped.</translation>
    </message>
    <message>
        <source>无法用临时文件“%1”替换“%2”，本次任务已停止。</source>
        <translation>Could not replace "%2" with the temporary file "%1". The job was stopped.</translation>
    </message>
    <message>
        <source>将多个媒体流封至MP4：</source>
        <translation>Mux several streams into an MP4:</translation>
    </message>
    <message>
        <source>视频流路径</source>
        <translation>Video stream</translation>
    </message>
    <message>
        <source>音频流路径</source>
        <translation>Audio stream</translation>
    </message>
    <message>
        <source>延迟</source>
        <translation>Delay</translation>
    </message>
    <message>
        <source>字幕档路径</source>
        <translation>Subtitles</translation>
    </message>
    <message>
        <source>章节档路径</source>
        <translation>Chapters</translation>
    </message>
    <message>
        <source>时间戳路径</source>
        <translation>Timecodes</translation>
    </message>
    <message>
        <source>手动设置影片帧率</source>
        <translation>Set the video's frame rate by hand</translation>
    </message>
    <message>
        <source>帧率</source>
        <translation>Frame rate</translation>
    </message>
    <message>
        <source>设置音频流的延迟,单位秒</source>
        <translation>Audio delay, in seconds</translation>
    </message>
    <message>
        <source>字幕编辑和转换</source>
        <translation>Edit and convert subtitles</translation>
    </message>
    <message>
        <source>字幕编辑</source>
        <translation>Subtitle editor</translation>
    </message>
    <message>
        <source>创建章节文本</source>
        <translation>Create a chapter list</translation>
    </message>
    <message>
        <source>创建章节</source>
        <translation>Create chapters</translation>
    </message>
    <message>
        <source>V1 V2转换</source>
        <translation>Convert timecodes between v1 and v2</translation>
    </message>
    <message>
        <source>时间戳转换器</source>
        <translation>Timecode converter</translation>
    </message>
    <message>
        <source>无法启动字幕编辑器：</source>
        <translation>Cannot start the subtitle editor: </translation>
    </message>
    <message>
        <source>请先添加视频流文件（视频流路径为空），本次没有运行任何工具。</source>
        <translation>Add a video stream file first (the video stream path is empty). No tool was run.</translation>
    </message>
    <message>
        <source>帧率“%1”无效：请输入 0 到 1000 之间的数值，例如 25 或 29.97。</source>
        <translation>Frame rate “%1” is not valid: enter a number between 0 and 1000, for example 25 or 29.97.</translation>
    </message>
    <message>
        <source>音频延迟“%1”无效：请输入 0 到 %2 之间的整数秒数。</source>
        <translation>Audio delay “%1” is not valid: enter whole seconds from 0 to %2.</translation>
    </message>
    <message>
        <source>时间戳文件的第一行不是“# timecode format v1”或“# timecode format v2”，无法使用：</source>
        <translation>The timecode file's first line is not “# timecode format v1” or “# timecode format v2”, so it cannot be used: </translation>
    </message>
    <message>
        <source>按容量分割MP4：</source>
        <translation>Split by size:</translation>
    </message>
    <message>
        <source>最大容量值</source>
        <translation>Max size</translation>
    </message>
    <message>
        <source>按时间分割MP4：</source>
        <translation>Split by duration:</translation>
    </message>
    <message>
        <source>最大时间值</source>
        <translation>Max duration</translation>
    </message>
    <message>
        <source>按章节分割MP4：</source>
        <translation>Split by chapter:</translation>
    </message>
    <message>
        <source>第</source>
        <translation>#</translation>
    </message>
    <message>
        <source>章节表</source>
        <translation>List</translation>
    </message>
    <message>
        <source>按时间截取MP4：</source>
        <translation>Cut a time range:</translation>
    </message>
    <message>
        <source>终止</source>
        <translation>End</translation>
    </message>
    <message>
        <source>输入的时间值太大，无法处理，本次没有运行任何工具。</source>
        <translation>The time entered is too large to handle. No tool was run.</translation>
    </message>
    <message>
        <source>请在“按容量分割”一栏输入每段的最大容量（KB）。</source>
        <translation>Enter the maximum size of each piece (KB) in the "Split by size" row.</translation>
    </message>
    <message>
        <source>容量值“%1”太大，无法处理。</source>
        <translation>The size "%1" is too large to handle.</translation>
    </message>
    <message>
        <source>每段的最大容量必须大于 0 KB。</source>
        <translation>The maximum size of each piece must be more than 0 KB.</translation>
    </message>
    <message>
        <source>输出文件夹“%1”的路径中含有双引号，无法使用。</source>
        <translation>The path of the output folder "%1" contains a double quote and cannot be used.</translation>
    </message>
    <message>
        <source>输出文件夹“%1”不能写入（%2），请换一个文件夹。</source>
        <translation>The output folder "%1" cannot be written to (%2). Choose another folder.</translation>
    </message>
    <message>
        <source>请先选择一种分割方式：按容量、按时间、按章节或按时间截取。</source>
        <translation>Choose how to split first: by size, by duration, by chapter or a time range.</translation>
    </message>
    <message>
        <source>时间框中的“%1”不是数字，请只填数字。</source>
        <translation>"%1" in a time box is not a number. Enter digits only.</translation>
    </message>
    <message>
        <source>请在“按时间分割”一栏输入每段的时长（时:分:秒）。</source>
        <translation>Enter the duration of each piece (h:m:s) in the "Split by duration" row.</translation>
    </message>
    <message>
        <source>终止时间 %1 必须在起始时间 %2 之后。</source>
        <translation>The end time %1 must be after the start time %2.</translation>
    </message>
    <message>
        <source>终止时间 %1 超出了“%2”的时长（%3 秒）。</source>
        <translation>The end time %1 is past the duration of "%2" (%3 s).</translation>
    </message>
    <message>
        <source>请先点“章节表”选择要截取的章节。</source>
        <translation>Click "List" first to choose the chapter to cut.</translation>
    </message>
    <message>
        <source>章节表中没有第 %1 章。</source>
        <translation>The chapter list has no chapter %1.</translation>
    </message>
    <message>
        <source>“%1”没有可以截取的章节。</source>
        <translation>"%1" has no chapters to cut.</translation>
    </message>
    <message>
        <source>第 %1 章不足一秒，它的内容在下一章的片段中。</source>
        <translation>Chapter %1 is shorter than a second; its content is in the next chapter's piece.</translation>
    </message>
    <message>
        <source>无法读出“%1”的时长，没有改变任何文件。</source>
        <translation>Could not read the duration of "%1". Nothing was changed.</translation>
    </message>
    <message>
        <source>封面图片“%1”无法转换为 PNG：%2</source>
        <translation>The cover picture “%1” cannot be converted to PNG: %2</translation>
    </message>
    <message>
        <source>年份:</source>
        <translation>Year:</translation>
    </message>
    <message>
        <source>类型:</source>
        <translation>Genre:</translation>
    </message>
    <message>
        <source>作者:</source>
        <translation>Writer:</translation>
    </message>
    <message>
        <source>专辑:</source>
        <translation>Album:</translation>
    </message>
    <message>
        <source>分组:</source>
        <translation>Grouping:</translation>
    </message>
    <message>
        <source>艺术家:</source>
        <translation>Artist:</translation>
    </message>
    <message>
        <source>添加备注 :</source>
        <translation>Note:</translation>
    </message>
    <message>
        <source>将标签写入MP4文件：</source>
        <translation>Write tags into the MP4:</translation>
    </message>
    <message>
        <source>添加图片:</source>
        <translation>Add picture:</translation>
    </message>
    <message>
        <source>放大图片详细查看</source>
        <translation>Enlarge the picture to see it in detail</translation>
    </message>
    <message>
        <source>删除已添加的标签</source>
        <translation>Erase the tags the file already has</translation>
    </message>
    <message>
        <source>擦除所有MP4的标签以及图片</source>
        <translation>Erase all MP4 tags and pictures</translation>
    </message>
    <message>
        <source>添加图片</source>
        <translation>Add picture</translation>
    </message>
    <message>
        <source>放大图片</source>
        <translation>Enlarge picture</translation>
    </message>
    <message>
        <source>复制图片</source>
        <translation>Copy picture</translation>
    </message>
    <message>
        <source>删除图片</source>
        <translation>Remove picture</translation>
    </message>
    <message>
        <source>无法读取图片“%1”（%2），封面保持不变。</source>
        <translation>Cannot read the picture “%1” (%2); the cover stays as it was.</translation>
    </message>
    <message>
        <source>没有找到可以显示图片的程序，无法放大查看：%1</source>
        <translation>No program to show pictures was found, so the picture cannot be enlarged: %1</translation>
    </message>
    <message>
        <source>点击右键添加图片</source>
        <translation>Right-click to add a picture</translation>
    </message>
    <message>
        <source>没有要写入的内容：标签都是空的，没有封面图片，也没有勾选擦除。没有复制文件，输出“%1”保持原样。</source>
        <translation>Nothing to write: every tag is empty, there is no cover picture and erase is not ticked. No file was copied; the output “%1” is unchanged.</translation>
    </message>
    <message>
        <source>路径中含有双引号（"），无法交给工具处理，请改名后再试：</source>
        <translation>The path contains a double quote ("), which the tools cannot take. Rename it and try again: </translation>
    </message>
    <message>
        <source>文件名中含有通配符（* 或 ?），无法收集输出文件，请改名后再试：</source>
        <translation>The file name contains a wildcard (* or ?), so the output files cannot be collected. Rename it and try again: </translation>
    </message>
    <message>
        <source>无法写入 </source>
        <translation>Cannot write </translation>
    </message>
    <message>
        <source> 秒)</source>
        <translation> s)</translation>
    </message>
    <message>
        <source>分割</source>
        <translation>Split</translation>
    </message>
    <message>
        <source>合并</source>
        <translation>Join</translation>
    </message>
    <message>
        <source>抽出</source>
        <translation>Extract</translation>
    </message>
    <message>
        <source>封装</source>
        <translation>Mux</translation>
    </message>
    <message>
        <source>转换</source>
        <translation>Convert</translation>
    </message>
    <message>
        <source>标签</source>
        <translation>Tags</translation>
    </message>
    <message>
        <source>MP4 工具箱</source>
        <translation>MP4 Toolbox</translation>
    </message>
    <message>
        <source>其他用户可以写入文件夹“%1”：其中的工具可能被他人替换，再由你运行。设置和临时文件不会存放在那里。</source>
        <translation>Other users can write to the folder "%1": its tools could be replaced by another user and then run by you. Settings and temporary files are not kept there.</translation>
    </message>
    <message>
        <source>文件夹</source>
        <translation>a folder</translation>
    </message>
    <message>
        <source>命名管道（FIFO）</source>
        <translation>a named pipe (FIFO)</translation>
    </message>
    <message>
        <source>字符设备</source>
        <translation>a character device</translation>
    </message>
    <message>
        <source>块设备</source>
        <translation>a block device</translation>
    </message>
    <message>
        <source>套接字</source>
        <translation>a socket</translation>
    </message>
    <message>
        <source>符号链接</source>
        <translation>a symbolic link</translation>
    </message>
    <message>
        <source>特殊文件</source>
        <translation>a special file</translation>
    </message>
    <message>
        <source>“%1”的名字中有不是 UTF-8 的字节，程序无法按原名读写这个文件，请先给它改名。</source>
        <translation>The name "%1" holds bytes that are not UTF-8: the program cannot read or write the file under its own name. Rename it first.</translation>
    </message>
    <message>
        <source>找不到文件“%1”：它是一个指向不存在的文件的链接。</source>
        <translation>No such file: "%1" is a link to a file that does not exist.</translation>
    </message>
    <message>
        <source>找不到文件“%1”。</source>
        <translation>No such file: "%1".</translation>
    </message>
    <message>
        <source>无法读取“%1”：%2</source>
        <translation>Cannot read "%1": %2</translation>
    </message>
    <message>
        <source>“%1”不是普通文件，而是%2，不能作为输入。</source>
        <translation>"%1" is not a regular file but %2: it cannot be used as an input.</translation>
    </message>
    <message>
        <source>输出文件夹“%1”不是文件夹，而是%2，请另选一个文件夹。</source>
        <translation>The output folder "%1" is not a folder but %2. Choose another folder.</translation>
    </message>
    <message>
        <source>输出“%1”已经存在，但不是普通文件，而是%2：不能写入或替换它，请另选一个输出文件。</source>
        <translation>The output "%1" exists and is not a regular file but %2: it cannot be written or replaced. Choose another output file.</translation>
    </message>
    <message>
        <source>列表第 %1 行的“%2”不是 MP4 文件（MediaInfo 认不出它的格式），只能合并 MP4 文件。</source>
        <translation>"%2" in row %1 of the list is not an MP4 file (MediaInfo does not recognise its format). Only MP4 files can be joined.</translation>
    </message>
    <message>
        <source>列表第 %1 行的“%2”不是 MP4 文件，而是 %3 文件，只能合并 MP4 文件。</source>
        <translation>"%2" in row %1 of the list is not an MP4 file but a %3 file. Only MP4 files can be joined.</translation>
    </message>
    <message>
        <source>把输出的文件存放到这个文件夹：</source>
        <translation>Save the output files in this folder:</translation>
    </message>
    <message>
        <source>找不到要打开的文件：%1</source>
        <translation>The file to open was not found: %1</translation>
    </message>
    <message>
        <source>输出文件夹“%1”是一个指向不存在的位置的链接，请另选一个文件夹。</source>
        <translation>The output folder "%1" is a link to a place that does not exist. Choose another folder.</translation>
    </message>
    <message>
        <source>把章节表抽出为文本文件（…chapter.txt）</source>
        <translation>The chapter list as a text file (…chapter.txt)</translation>
    </message>
    <message>
        <source>把视频的时间码抽出为文本文件，v1 和 v2 两种格式（…tcv1.txt、…tcv2.txt）</source>
        <translation>The video's timecodes as text files, in formats v1 and v2 (…tcv1.txt, …tcv2.txt)</translation>
    </message>
    <message>
        <source>剩余约 %1</source>
        <translation>About %1 left</translation>
    </message>
    <message>
        <source>转换失败：无法读出结果“%1”的时长（源文件“%2”长 %3 秒）。结果没有保存。</source>
        <translation>Conversion failed: cannot read the length of the result “%1” (the source “%2” lasts %3 s). The result was not kept.</translation>
    </message>
    <message>
        <source>转换失败：结果“%1”长 %2 秒，按重设的帧率应为 %3 秒（源文件“%4”长 %5 秒），相差超过半秒。结果没有保存。</source>
        <translation>Conversion failed: the result “%1” lasts %2 s, but at the new frame rate it should last %3 s (the source “%4” lasts %5 s): more than half a second apart. The result was not kept.</translation>
    </message>
    <message>
        <source>转换失败：结果“%1”长 %2 秒，源文件“%3”长 %4 秒，相差超过半秒。结果没有保存。</source>
        <translation>Conversion failed: the result “%1” lasts %2 s and its source “%3” %4 s: more than half a second apart. The result was not kept.</translation>
    </message>
    <message>
        <source>任务进度</source>
        <translation>Job progress</translation>
    </message>
    <message>
        <source>清理上次未完成的任务</source>
        <translation>Clean-up after an unfinished run</translation>
    </message>
    <message>
        <source>任务记录中的以下内容不是本程序建立的临时文件夹，已忽略，没有删除任何文件：
</source>
        <translation>These lines of a run's record name nothing this program made; they were ignored and no file was deleted:
</translation>
    </message>
    <message>
        <source>无法在“%1”中写入临时文件（%2），本次任务已停止。</source>
        <translation>Cannot write temporary files in “%1” (%2). The job was stopped.</translation>
    </message>
    <message>
        <source>“%1”不是普通文件，没有被替换。</source>
        <translation>“%1” is not a regular file; it was not replaced.</translation>
    </message>
    <message>
        <source>任务运行期间“%1”被另一个程序建立了，它没有被替换。本次任务的结果没有保存。</source>
        <translation>“%1” was created by another program while the job ran; it was not replaced, and this job's result was not saved.</translation>
    </message>
    <message>
        <source>“%1”不是普通文件（可能是文件夹、管道或设备），无法读取。</source>
        <translation>“%1” is not a regular file (it may be a folder, a pipe or a device) and cannot be read.</translation>
    </message>
    <message>
        <source>列表保持不变。</source>
        <translation> The list was left unchanged.</translation>
    </message>
    <message>
        <source>“%1”太大，不是合并列表。列表保持不变。</source>
        <translation>“%1” is too large to be a join list. The list was left unchanged.</translation>
    </message>
    <message>
        <source>未知</source>
        <translation>unknown</translation>
    </message>
    <message>
        <source>%1（第一个文件 %2）</source>
        <translation>%1 (first file %2)</translation>
    </message>
    <message>
        <source>%1（%2）</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>，</source>
        <translation>, </translation>
    </message>
    <message>
        <source>%1 条视频轨</source>
        <translation>%1 video track(s)</translation>
    </message>
    <message>
        <source>%1 条音轨</source>
        <translation>%1 audio track(s)</translation>
    </message>
    <message>
        <source>%1 条字幕轨</source>
        <translation>%1 text track(s)</translation>
    </message>
    <message>
        <source>第 %1 条视频轨：</source>
        <translation>video track %1: </translation>
    </message>
    <message>
        <source>视频 %1</source>
        <translation>video %1</translation>
    </message>
    <message>
        <source>档次 %1</source>
        <translation>profile %1</translation>
    </message>
    <message>
        <source>像素宽高比 %1</source>
        <translation>pixel aspect ratio %1</translation>
    </message>
    <message>
        <source>第 %1 条音轨：</source>
        <translation>audio track %1: </translation>
    </message>
    <message>
        <source>音频 %1</source>
        <translation>audio %1</translation>
    </message>
    <message>
        <source>%1 声道</source>
        <translation>%1 channels</translation>
    </message>
    <message>
        <source>勾选“%1”可以照样合并。</source>
        <translation>Tick "%1" to join them anyway.</translation>
    </message>
    <message>
        <source>%1：%2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>下列文件的参数与第一个文件“%1”不同，直接合并会失败，或者得到不能正常播放的文件：
%2
%3</source>
        <translation>These files differ from the first file, "%1"; joined as they are, the join fails or the result does not play properly:
%2
%3</translation>
    </message>
    <message>
        <source>不是 MP4 文件，而是 %1 文件，不能合并。</source>
        <translation>Not an MP4 file but a %1 file: it cannot be joined.</translation>
    </message>
    <message>
        <source>其他文件都与这个文件比较：视频、音频和轨道要与它一致。</source>
        <translation>The other files are compared with this one: their video, audio and tracks must match it.</translation>
    </message>
    <message>
        <source>与第一个文件一致。</source>
        <translation>Matches the first file.</translation>
    </message>
    <message>
        <source>与第一个文件不同：%1</source>
        <translation>Differs from the first file: %1</translation>
    </message>
    <message>
        <source>找不到帮助文件：%1</source>
        <translation>The help file is missing: %1</translation>
    </message>
    <message>
        <source>没有可以打开帮助的浏览器。帮助是一个网页文件，可以用任何浏览器打开：
%1</source>
        <translation>No browser could be started to show the help. The help is a web page; open it with any browser:
%1</translation>
    </message>
    <message>
        <source>“%1”所在的磁盘已满（剩余 %2），请腾出空间或换一个输出文件夹。</source>
        <translation>The disk of “%1” is full (%2 free). Free some space or choose another output folder.</translation>
    </message>
    <message>
        <source>“%1”所在的磁盘已满（剩余 %2，这一步大约需要 %3），请腾出空间或换一个输出文件夹。</source>
        <translation>The disk of “%1” is full (%2 free; this step needs about %3). Free some space or choose another output folder.</translation>
    </message>
</context>
</TS>